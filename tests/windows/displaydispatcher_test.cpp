// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/palette.h"
#include "core/unit/protocol.h"
#include "link/captureengine.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/twips.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/maincontrols.h"
#include "windows/main/plotscope.h"
#include "windows/main/spectrumdisplay.h"
#include "windows/main/tracorymain.h"
#include "windows/browser/tracorydir.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "scriptedserial.h"
#include "windowsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tracory;

namespace {

using Lines = std::vector<PictureBox::DrawnLine>;

// What the trace area, the spectrum area and the eight logic-line strips hold.
struct Pictures
{
    Lines trace;
    Lines spectrum;
    std::array<Lines, 8> strips;
};

Pictures picturesOf(const MainControls &ui)
{
    Pictures p{ui.Picture1->drawnLines(), ui.Picture3->drawnLines(), {}};
    for (int b = 0; b < 8; ++b)
        p.strips[b] = ui.Picture4[b]->drawnLines();
    return p;
}

void clearPictures(MainControls &ui)
{
    ui.Picture1->cls();
    ui.Picture3->cls();
    for (PictureBox *strip : ui.Picture4)
        strip->cls();
}

bool stripsDrawn(const Pictures &p)
{
    for (const Lines &strip : p.strips) {
        if (strip.empty())
            return false;
    }
    return true;
}

bool stripsEmpty(const Pictures &p)
{
    for (const Lines &strip : p.strips) {
        if (!strip.empty())
            return false;
    }
    return true;
}

void expectSameLines(const Lines &actual, const Lines &expected, const char *picture)
{
    ASSERT_EQ(actual.size(), expected.size()) << picture;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        ASSERT_TRUE(actual[k].from == expected[k].from && actual[k].to == expected[k].to
                    && actual[k].colour == expected[k].colour && actual[k].isPoint == expected[k].isPoint)
            << picture << ", line " << k;
    }
}

void expectSamePictures(const Pictures &actual, const Pictures &expected)
{
    expectSameLines(actual.trace, expected.trace, "trace area");
    expectSameLines(actual.spectrum, expected.spectrum, "spectrum area");
    for (int b = 0; b < 8; ++b)
        expectSameLines(actual.strips[b], expected.strips[b], "logic-line strip");
}

// What each display path draws: which pictures, and how they are drawn from
// the channel buffers by the drawing procedures themselves.
struct PathCase
{
    int path;
    bool trace;    // the trace area holds something
    bool spectrum; // the spectrum area does
    bool strips;   // each logic-line strip does
};

void expectWhatIsDrawn(const Pictures &p, const PathCase &c)
{
    EXPECT_EQ(!p.trace.empty(), c.trace);
    EXPECT_EQ(!p.spectrum.empty(), c.spectrum);
    if (c.strips)
        EXPECT_TRUE(stripsDrawn(p));
    else
        EXPECT_TRUE(stripsEmpty(p));
}

// The capture the scripted unit sends at every fetch: its sixteen blocks.
QByteArray captureOfWellBehavedUnit()
{
    QByteArray capture;
    for (int b = 0; b < kBlockCount; ++b)
        capture += blockOfUnit(b).left(kBlockSamples);
    return capture;
}

QByteArray ramp(int length)
{
    QByteArray bytes(length, '\0');
    for (int p = 0; p < length; ++p)
        bytes[p] = char((p * 7) & 0xFF);
    return bytes;
}

QByteArray triangle(int length)
{
    QByteArray bytes(length, '\0');
    for (int p = 0; p < length; ++p)
        bytes[p] = char(40 + std::abs(p % 200 - 100));
    return bytes;
}

// The application in a later-run folder, talking to a scripted unit.
class Dispatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        h.serial = &serial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    TracoryModel &model() { return h.app->model(); }

    CurrentFolder folder;
    ScriptedSerial serial{wellBehavedUnit()};
    AppHarness h;
};

} // namespace

// Each fetched capture goes from the engine, as one value, into the model's
// channel buffers, and the dispatcher draws it once, in the path in force,
// exactly as the drawing procedures draw those buffers.
TEST_F(Dispatcher, ALiveCaptureIsStoredAndDrawnOncePerCapture)
{
    const PathCase cases[] = {
        {0, true, false, false},
        {1, true, true, false},
        {2, false, false, true},
    };
    const QByteArray sent = captureOfWellBehavedUnit();
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.path);
        ui().PathFunction[c.path]->setChecked(true);
        std::vector<Capture> delivered;
        QObject listening;
        QObject::connect(&h.app->captureEngine(), &CaptureEngine::captureReady, &listening,
                         [&delivered](const Capture &capture) { delivered.push_back(capture); });
        QSignalSpy stored(&model(), &TracoryModel::captureStored);
        QSignalSpy drawn(&h.app->display(), &DisplayDispatcher::drawn);
        clearPictures(ui());
        h.app->capture().Start();
        h.app->capture().GetPICdata();
        h.app->capture().GetPICdata();

        ASSERT_EQ(delivered.size(), 2u);
        for (const Capture &capture : delivered) {
            EXPECT_EQ(capture.mode, displayPathOfNumber(c.path));
            EXPECT_EQ(capture.bytes, sent);
        }
        EXPECT_EQ(stored.count(), 2);
        EXPECT_EQ(drawn.count(), 2);
        const CaptureChannels channels = splitCapture(sent, displayPathOfNumber(c.path));
        EXPECT_EQ(state().ChanData[0], channels.first);
        EXPECT_EQ(state().ChanData[1], channels.second);

        const Pictures shown = picturesOf(ui());
        expectWhatIsDrawn(shown, c);
        // The same buffers drawn by the procedures, in the capture cycle's order.
        PlotScope(model(), ui());
        if (c.path == 1)
            h.app->spectrum().Analysis();
        if (c.path == 2)
            h.app->digital().PlotDigital();
        expectSamePictures(shown, picturesOf(ui()));

        h.app->capture().Stop();
    }
}

// The browser's EXIT asks the model to draw again from whatever the buffers
// hold; the dispatcher does, once, in the path in force: the spectrum and
// the trace area in the Scope and Spectrum paths, the strips in Digital.
TEST_F(Dispatcher, ARequestToRedrawDrawsTheBuffersInThePathInForce)
{
    const PathCase cases[] = {
        {0, true, true, false},
        {1, true, true, false},
        {2, false, false, true},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.path);
        ui().PathFunction[c.path]->setChecked(true);
        h.app->model().setChanData(0, ramp(c.path == 2 ? 4096 : 2048));
        h.app->model().setChanData(1, c.path == 2 ? QByteArray() : triangle(2048));
        clearPictures(ui());
        QSignalSpy drawn(&h.app->display(), &DisplayDispatcher::drawn);

        model().requestRedraw();

        EXPECT_EQ(drawn.count(), 1);
        const Pictures shown = picturesOf(ui());
        expectWhatIsDrawn(shown, c);
        clearPictures(ui());
        if (c.path == 2) {
            h.app->digital().PlotDigital();
        } else {
            h.app->spectrum().Analysis();
            PlotScope(model(), ui());
        }
        expectSamePictures(shown, picturesOf(ui()));
    }
}

// A file double-clicked in the browser goes into the model's buffers, and the
// dispatcher draws it once, as it draws any buffers in the path in force.
TEST_F(Dispatcher, AFileLoadedInTheBrowserIsDrawnByTheDispatcher)
{
    const PathCase cases[] = {
        {0, true, true, false},
        {2, false, false, true},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.path);
        ui().PathFunction[c.path]->setChecked(true);
        const QString name = c.path == 2 ? QStringLiteral("D070707140000A.TRX") : QStringLiteral("S070707140000A.TRX");
        const QByteArray record = c.path == 2 ? ramp(4096) : ramp(2048) + triangle(2048);
        folder.write(name, record + "\r\n");
        ASSERT_TRUE(h.app->loadDir());
        h.app->dir()->DirRoute_Click();
        clearPictures(ui());
        QSignalSpy drawn(&h.app->display(), &DisplayDispatcher::drawn);

        h.app->dir()->File1_dblClick(name);

        EXPECT_EQ(drawn.count(), 1);
        // A recording's blocks go one to a buffer.
        EXPECT_EQ(state().ChanData[0], record.left(2048));
        EXPECT_EQ(state().ChanData[1], record.mid(2048));
        const Pictures shown = picturesOf(ui());
        expectWhatIsDrawn(shown, c);
        h.app->dir()->controls().Quit->click();
    }
}

// A colour picked in the tool box reaches the main window through the model
// and the dispatcher, which paints it once.
TEST_F(Dispatcher, AColourPickedInTheToolBoxIsPaintedByTheDispatcher)
{
    ASSERT_TRUE(h.app->loadToolBox());
    TracoryToolBox &toolBox = *h.app->toolBox();
    QSignalSpy shown(&h.app->display(), &DisplayDispatcher::colourShown);

    const std::int32_t red = paletteColour(17);
    const std::int32_t white = paletteColour(0);
    ASSERT_NE(state().ScreenColour, red);
    ASSERT_NE(state().ChanColour[1], white);

    toolBox.controls().chancol[2]->click(); // the screen as target
    QTest::mouseClick(toolBox.controls().Colour[17], Qt::LeftButton);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(ui().Picture1->backColour(), red);
    EXPECT_EQ(ui().Line2->colour(), red);

    toolBox.controls().chancol[1]->click(); // channel 2's trace
    QTest::mouseClick(toolBox.controls().Colour[0], Qt::LeftButton);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(ui().ColourLabel[1]->property("backColour").toInt(), white);
}

// A main window whose only follower of the model's colours is a dispatcher:
// what repaints, repaints through it, and nothing does once it is gone.
TEST(DispatcherColours, AColourChangeOfTheModelRepaintsThroughTheDispatcher)
{
    SharedZoom zoom;
    TracoryModel model;
    TracoryMain main(model, zoom);
    MainControls &ui = main.controls();
    SpectrumDisplay spectrum(model, ui);
    DigitalDisplay digital(model, ui);
    auto dispatcher = std::make_unique<DisplayDispatcher>(model, ui, spectrum, digital);

    // Each target's colour as shown: a channel label's back colour, a
    // picture's background, a marker line's colour.
    struct Target
    {
        const char *name;
        std::function<std::int32_t()> shown;
    };
    const std::vector<Target> targets = {
        {"ColourLabel 0", [&] { return ui.ColourLabel[0]->property("backColour").toInt(); }},
        {"ColourLabel 1", [&] { return ui.ColourLabel[1]->property("backColour").toInt(); }},
        {"Picture1", [&] { return ui.Picture1->backColour(); }},
        {"Picture3", [&] { return ui.Picture3->backColour(); }},
        {"Picture4 0", [&] { return ui.Picture4[0]->backColour(); }},
        {"Picture4 7", [&] { return ui.Picture4[7]->backColour(); }},
        {"Line2", [&] { return ui.Line2->colour(); }},
        {"Line4", [&] { return ui.Line4->colour(); }},
    };
    const struct
    {
        const char *what;
        std::function<void(std::int32_t)> change;
        std::vector<const char *> repainted;
    } cases[] = {
        {"channel 1 trace", [&](std::int32_t k) { model.setChanColour(0, k); }, {"ColourLabel 0"}},
        {"channel 2 trace", [&](std::int32_t k) { model.setChanColour(1, k); }, {"ColourLabel 1"}},
        {"the screen colour kept in the settings", [&](std::int32_t k) { model.setChanColour(2, k); }, {}},
        {"the screen colour in force", [&](std::int32_t k) { model.setScreenColour(k); },
         {"Picture1", "Picture3", "Picture4 0", "Picture4 7", "Line2", "Line4"}},
    };
    std::int32_t colour = 0x00102030;
    for (const bool withDispatcher : {true, false}) {
        if (!withDispatcher)
            dispatcher.reset();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withDispatcher ? "" : ", no dispatcher"));
            colour += 0x00010101;
            std::vector<std::int32_t> before;
            for (const Target &t : targets)
                before.push_back(t.shown());
            c.change(colour);
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const bool named = std::find_if(c.repainted.begin(), c.repainted.end(), [&](const char *n) {
                                       return QByteArray(n) == targets[i].name;
                                   }) != c.repainted.end();
                const bool repainted = withDispatcher && named;
                EXPECT_EQ(targets[i].shown(), repainted ? colour : before[i]) << targets[i].name;
            }
        }
    }
}
