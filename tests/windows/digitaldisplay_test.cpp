// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/digitaldisplay.h"
#include "core/drawing/digitaltrace.h"
#include "ui/designsurface.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tracory;

namespace {

// Turns a function of the 1-based sample position into a capture buffer: byte p - 1 holds
// value(p). The cast to char narrows values above 127 but keeps their bit pattern, and the bits
// are what a digital strip shows.
QByteArray samples(int length, int (*value)(int position))
{
    QByteArray bytes(length, '\0');
    for (int p = 1; p <= length; ++p)
        bytes[p - 1] = char(value(p));
    return bytes;
}

// 37 is odd, so any 256 positions in a row give every byte value once and all eight bits change
// level along the trace. Position 7 gives 259, which the mask cuts to 3.
int counter(int p)
{
    return (p * 37) & 0xFF;
}

// What a strip holds, read back in its units.
std::vector<QLineF> drawnInUnits(const PictureBox &strip)
{
    std::vector<QLineF> lines;
    for (const PictureBox::DrawnLine &d : strip.drawnLines())
        lines.emplace_back(strip.twipsToUnits(d.from), strip.twipsToUnits(d.to));
    return lines;
}

// The size check comes first because the loop indexes both vectors by the same k. A fatal failure
// returns from this helper only, so the caller's loop goes on with its next bit. The tolerance
// allows for rounding when units are turned into twips and back.
void expectSameLines(const std::vector<QLineF> &actual, const std::vector<QLineF> &expected, int bit)
{
    ASSERT_EQ(actual.size(), expected.size()) << "bit " << bit;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x1(), expected[k].x1(), 1e-9) << "bit " << bit << ", line " << k;
        EXPECT_NEAR(actual[k].y1(), expected[k].y1(), 1e-9) << "bit " << bit << ", line " << k;
        EXPECT_NEAR(actual[k].x2(), expected[k].x2(), 1e-9) << "bit " << bit << ", line " << k;
        EXPECT_NEAR(actual[k].y2(), expected[k].y2(), 1e-9) << "bit " << bit << ", line " << k;
    }
}

} // namespace

class DigitalDisplayWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file must be in the folder before load runs. The display is made last because it
        // needs the loaded model and controls; if the load fails, the fatal assertion keeps the
        // test body from running.
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        display = makeDisplay(reported);
    }

    // A display whose failed settings writes are kept in reports.
    std::unique_ptr<DigitalDisplay> makeDisplay(std::vector<Failure> &reports)
    {
        auto made = std::make_unique<DigitalDisplay>(h.app->model(), ui());
        // The lambda holds reports by reference, so the vector must outlive the display. The
        // connection ends when the display is destroyed.
        QObject::connect(made.get(), &DigitalDisplay::settingsWriteFailed,
                         [&reports](const Failure &failure) { reports.push_back(failure); });
        return made;
    }

    // Clicks the box while no file can grow: every settings write fails, and
    // is reported once.
    void clickOnAFullDisk(QCheckBox *box)
    {
        // The limit lasts as long as this object, and click runs the box's handlers before it
        // returns, so the write they make falls inside the limit.
        const FileSizeLimit fullDisk(0);
        ASSERT_TRUE(fullDisk.active());
        box->click();
    }

    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    QWidget *panel(const char *name, int index)
    {
        // Builds object names such as GainPanel_0. findChild gives null for a name it does not
        // find, so these must match the names set under the surface.
        return ui().surface->findChild<QWidget *>(QString::fromLatin1(name) + QLatin1Char('_')
                                                  + QString::number(index));
    }
    std::vector<QWidget *> channelControls(int c)
    {
        return {ui().Offset[c], panel("GainPanel", c), panel("BiasPanel", c), ui().AC[c], ui().ATN[c],
                ui().Max[c],    ui().Min[c],           ui().Peak[c],          ui().SyncChannel[c]};
    }
    QByteArray settingsLine(int line) { return splitLines(folder.read(kSettingsFileName)).value(line - 1); }

    // Members are destroyed in reverse order: the display goes first, while the vector its reports
    // are written to and the model and controls it was given still exist. The folder goes last.
    CurrentFolder folder;
    AppHarness h;
    std::vector<Failure> reported;
    std::unique_ptr<DigitalDisplay> display;
};

TEST_F(DigitalDisplayWindow, StripsCountFixedUnitsDown)
{
    for (PictureBox *strip : ui().Picture4) {
        EXPECT_DOUBLE_EQ(strip->scaleHeight(), 200); // 855 twips less the border
        // 200 units of 3.975 twips make 795, so the border takes 60 of the 855; unit 150 lies
        // 596.25 twips down.
        EXPECT_DOUBLE_EQ(strip->unitsToTwips({0, 150}).y(), 150 * 3.975);
    }
}

// The window draws exactly the core's step traces, in red, in the full
// window's scale; the channel 2 buffer, colours and offsets play no part.
TEST_F(DigitalDisplayWindow, PlotDigitalRedrawsTheEightStrips)
{
    h.app->model().setChanData(0, samples(4096, counter));
    h.app->model().setChanData(1, samples(2048, [](int) { return 0x00; }));
    h.app->model().setPicRate(50);
    ui().StartSlider1->setValue(0);
    for (PictureBox *strip : ui().Picture4)
        strip->line(0, 0, 5, 5, 0x00FFFFFF); // cleared first

    display->PlotDigital();

    // The rate and start passed here must equal the PicRate and slider value set above, or the two
    // pictures would differ for reasons unrelated to the window.
    const DigitalPicture expected = digitalPicture(state().ChanData[0], 50, 0);
    std::vector<std::vector<PictureBox::DrawnLine>> first;
    for (int b = 0; b < 8; ++b) {
        const PictureBox &strip = *ui().Picture4[b];
        // The width follows PicRate at 20 units a step: 1000 for 50 here, 400 for 20 in the next
        // test.
        EXPECT_EQ(strip.scaleWidth(), 1000);
        EXPECT_DOUBLE_EQ(strip.scaleHeight(), 200);
        expectSameLines(drawnInUnits(strip), expected.strips[b], b);
        for (const PictureBox::DrawnLine &d : strip.drawnLines()) {
            ASSERT_EQ(d.colour, 0x000000FF);
            ASSERT_FALSE(d.isPoint);
        }
        first.push_back(strip.drawnLines());
    }

    // Everything that must not matter changes at once, while channel 1's buffer, the rate and the
    // start stay as they were, so the second plot has to repeat the first line for line.
    h.app->model().setChanData(1, samples(2048, counter));
    h.app->model().setChanColour(0, 0x0000FF00);
    h.app->model().setChanColour(1, 0x00FF0000);
    h.app->model().setChanColour(2, 0x00808080);
    h.app->model().setOffset(0, 128 + 40);
    h.app->model().setOffset(1, 128 - 40);
    display->PlotDigital();
    for (int b = 0; b < 8; ++b) {
        const auto &again = ui().Picture4[b]->drawnLines();
        ASSERT_EQ(again.size(), first[b].size()) << "bit " << b;
        for (std::size_t k = 0; k < again.size(); ++k)
            ASSERT_TRUE(again[k].from == first[b][k].from && again[k].to == first[b][k].to) << "bit " << b;
    }
}

TEST_F(DigitalDisplayWindow, PlotDigitalReadsTheStartSliderAndGridTiming)
{
    // Only position 1 is low, so all samples from the start position on are alike. The first line
    // is still expected to be a vertical one at x 0.
    h.app->model().setChanData(0, samples(4096, [](int p) { return p == 1 ? 0x00 : 0xFF; }));
    h.app->model().setPicRate(20);
    // The maximum is raised first so that 100 is within the slider's range when it is set.
    ui().StartSlider1->setMaximum(4096);
    ui().StartSlider1->setValue(100);

    display->PlotDigital();

    for (int b = 0; b < 8; ++b) {
        const std::vector<QLineF> drawn = drawnInUnits(*ui().Picture4[b]);
        EXPECT_EQ(ui().Picture4[b]->scaleWidth(), 400);
        ASSERT_EQ(drawn.size(), 401u) << "bit " << b;
        EXPECT_EQ(drawn.front(), QLineF(0, 50, 0, 150)) << "bit " << b;
        EXPECT_NEAR(drawn.back().x2(), 399, 1e-9) << "bit " << b;
    }
}

// ChansOn is 1 for channel 1, 2 for channel 2 and 3 for both. With neither box ticked the expected
// value is 1, the same as for channel 1 alone.
struct ChanCase
{
    const char *name;
    int clicked;     // the box that changes
    bool ticked;     // its new state
    bool otherTicked;
    bool fromCode;   // assigned in code rather than clicked
    int ChansOn;
};

TEST_F(DigitalDisplayWindow, ChanKeepsChansOnAndTheChannelsControls)
{
    const ChanCase cases[] = {
        {"unticking both", 1, false, false, false, 1},
        {"channel 1 alone", 0, true, false, false, 1},
        {"channel 2 alone", 0, false, true, false, 2},
        {"both", 1, true, true, false, 3},
        {"channel 2 unticked from code", 1, false, true, true, 1},
    };
    for (const ChanCase &c : cases) {
        SCOPED_TRACE(c.name);
        QCheckBox *box = ui().Chan[c.clicked];
        ui().Chan[1 - c.clicked]->setChecked(c.otherTicked);
        // The box starts in the opposite state so that the step under test is a real change. The
        // file and RegChanged are reset only afterwards, since these preparing changes can
        // themselves save settings.
        box->setChecked(!c.ticked);
        folder.write(kSettingsFileName, QByteArray());
        h.app->model().setRegChanged(false);

        if (c.fromCode)
            box->setChecked(c.ticked);
        else
            box->click();

        ASSERT_EQ(box->isChecked(), c.ticked);
        EXPECT_EQ(state().ChansOn, c.ChansOn);
        EXPECT_TRUE(state().RegChanged);
        EXPECT_EQ(settingsLine(37), QByteArray::number(c.ChansOn) + "\tchans needed on");
        for (int ch = 0; ch < 2; ++ch) {
            // isHidden tells whether the control itself was hidden; isVisible would also be false
            // for as long as its window is not shown. The expectation follows each box's actual
            // state, not the case's fields.
            for (QWidget *control : channelControls(ch))
                EXPECT_EQ(control->isHidden(), !ui().Chan[ch]->isChecked())
                    << "channel " << ch + 1 << ", " << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(reported.empty());

    // Assigning the state a box already has runs nothing: nothing is saved.
    folder.write(kSettingsFileName, QByteArray());
    h.app->model().setRegChanged(false);
    ui().Chan[1]->setChecked(ui().Chan[1]->isChecked());
    EXPECT_TRUE(folder.read(kSettingsFileName).isEmpty());
    EXPECT_FALSE(state().RegChanged);
}

TEST_F(DigitalDisplayWindow, UntickingTheTriggerChannelKeepsSyncChan)
{
    ui().SyncChannel[1]->setChecked(true);
    h.app->model().setSyncChan(1);
    // Channel 2 is ticked after loading, so this click unticks it.
    ui().Chan[1]->click();
    EXPECT_EQ(state().SyncChan, 1);
    EXPECT_TRUE(ui().SyncChannel[1]->isHidden());
    EXPECT_TRUE(ui().SyncChannel[1]->isChecked());
    EXPECT_FALSE(ui().SyncChannel[0]->isHidden());
}

TEST_F(DigitalDisplayWindow, SettingsFailureIsReported)
{
    if (const auto reason = fileSizeLimitSkip())
        GTEST_SKIP() << *reason;
    clickOnAFullDisk(ui().Chan[0]);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], failureOf(FailureNumber::kDiskFull));
    // Both channels start ticked, so unticking channel 1 takes ChansOn from 3 to 2.
    EXPECT_EQ(state().ChansOn, 2); // the state is in force even though it was not saved
}

// A window has one Chan handler, and it goes with the object that made it.
// Each settings write fails here, so each is counted by its report.
TEST_F(DigitalDisplayWindow, OneChanHandlerPerWindow)
{
    if (const auto reason = fileSizeLimitSkip())
        GTEST_SKIP() << *reason;
    std::vector<Failure> newerReported;
    // This second display serves the same window as the fixture's, and from here on only the newer
    // one may answer a click.
    auto newer = makeDisplay(newerReported);
    clickOnAFullDisk(ui().Chan[1]);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(newerReported.size(), 1u);

    // With the newer display gone, the older one does not take over again: the second click adds
    // no report to either vector.
    newer.reset();
    clickOnAFullDisk(ui().Chan[1]);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(newerReported.size(), 1u);
}
