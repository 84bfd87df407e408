// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/displaypaths.h"
#include "core/drawing/startrange.h"
#include "ui/designsurface.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tracory;

// Drives the main window through its own controls and checks what follows in the model, the widget
// geometry and the saved settings. Each test gets a freshly loaded application in its own working
// folder, with the Scope path in force. Path switches go through the PathFunction radio buttons,
// so a switch has to begin from another path: checking a button that is already checked emits no
// toggled signal. Positions are compared in twips through the design surface, and the start
// slider's range is also tested as a plain function of path, rate and buffer length.
class PathSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written before load(), so that start-up already finds the record of an earlier run in
        // the working folder.
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with an
        // application that did not reach Running.
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    QRectF twips(const QWidget *w) { return ui().surface->twipsGeometry(w); }
    // Counts lines from 1, as a reader of the file would. A line past the end gives an empty
    // array, so a missing setting fails the comparison instead of stopping the program.
    QByteArray settingsLine(int line)
    {
        return splitLines(folder.read(kSettingsFileName)).value(line - 1);
    }
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for a
    // widget whose parent window is not on the screen.
    bool shown(const QWidget *w) { return !w->isHidden(); }

    // Declared before the application, so the folder exists when the application is built and
    // outlives it: members are destroyed in reverse order.
    CurrentFolder folder;
    AppHarness h;
};

// No control is touched: start-up by itself must give the positions that the Scope row of the
// table below expects after a switch back.
TEST_F(PathSwitch, StartupLeavesTheScopeArrangement)
{
    EXPECT_EQ(state().Mode, DisplayPathKind::Scope);
    EXPECT_EQ(state().DisplayPath, DisplayPathKind::Scope);
    EXPECT_TRUE(shown(ui().Picture1));
    EXPECT_EQ(twips(ui().Picture1), QRectF(2400, 360, 9255, 6375));
    EXPECT_TRUE(shown(ui().StartSlider1));
    EXPECT_EQ(twips(ui().StartSlider1).left(), 2400);
    EXPECT_EQ(twips(ui().StartSlider1).width(), 9255);
    EXPECT_FALSE(shown(ui().picrate[5]));
    EXPECT_FALSE(shown(ui().Picture3));
    EXPECT_FALSE(shown(ui().Picture5));
    EXPECT_FALSE(shown(ui().BitLabel[3]));
    EXPECT_FALSE(shown(ui().Label17));
    EXPECT_TRUE(shown(ui().Frame3));
}

// Each path arranges the window as its column of the table says.
TEST_F(PathSwitch, EachPathArrangesTheWindow)
{
    struct Arrangement
    {
        int path;
        bool picture1, picture3, strips, tickStrip, label16, label18, specialNote, gridOn, text1, slider, toolBox,
            label1, syncTrig, picture2, readings1, frame3, twoMs;
        double picture1Left, picture1Width, picture1Height, sliderLeft, sliderWidth;
    };
    // The rows run 1, 2, 0 because start-up leaves path 0 in force; with 0 first, that row would
    // switch nothing. A left of -1 means that the position is not checked, as for Picture1 in path
    // 2, where it is hidden.
    const Arrangement table[] = {
        {1, true, true, false, true, false, true, true, false, true, false, false, false, false, false, true, false,
         false, 1560, 10100, 1275, -1, -1},
        {2, false, false, true, false, true, false, false, false, false, true, false, false, false, false, false,
         false, true, -1, -1, -1, 200, 11264},
        {0, true, false, false, false, true, false, true, true, false, true, true, true, true, true, true, true, false,
         2400, 9255, 6375, 2400, 9255},
    };
    for (const Arrangement &a : table) {
        SCOPED_TRACE(a.path);
        ui().PathFunction[a.path]->setChecked(true);
        EXPECT_EQ(pathNumber(state().Mode), a.path);
        EXPECT_EQ(pathNumber(state().DisplayPath), a.path);
        EXPECT_EQ(shown(ui().Picture1), a.picture1);
        EXPECT_EQ(shown(ui().Picture3), a.picture3);
        for (int b = 0; b < 8; ++b) {
            EXPECT_EQ(shown(ui().Picture4[b]), a.strips);
            EXPECT_EQ(shown(ui().BitLabel[b]), a.strips);
        }
        EXPECT_EQ(shown(ui().Picture5), a.tickStrip);
        EXPECT_EQ(shown(ui().Label16), a.label16);
        EXPECT_FALSE(shown(ui().Label17));
        EXPECT_EQ(shown(ui().SpecialNote), a.specialNote);
        EXPECT_EQ(shown(ui().GridOn), a.gridOn);
        EXPECT_EQ(shown(ui().Text1), a.text1);
        EXPECT_FALSE(shown(ui().Text4));
        EXPECT_EQ(shown(ui().StartSlider1), a.slider);
        // Checked for every row, including path 1, where the slider is hidden: no start position
        // is carried over from one path to the next.
        EXPECT_EQ(ui().StartSlider1->value(), 0);
        EXPECT_EQ(shown(ui().ToolBox), a.toolBox);
        EXPECT_EQ(shown(ui().Label1), a.label1);
        EXPECT_EQ(shown(ui().SyncTrig), a.syncTrig);
        EXPECT_EQ(shown(ui().Picture2), a.picture2);
        for (QWidget *w : {static_cast<QWidget *>(ui().Max[0]), static_cast<QWidget *>(ui().Min[0]),
                           static_cast<QWidget *>(ui().Peak[0]), static_cast<QWidget *>(ui().Label10),
                           static_cast<QWidget *>(ui().PeakOn)})
            EXPECT_EQ(shown(w), a.readings1) << w->objectName().toStdString();
        EXPECT_EQ(shown(ui().Frame3), a.frame3);
        EXPECT_EQ(shown(ui().picrate[5]), a.twoMs);
        for (LineControl *tick : ui().TimingDig)
            EXPECT_EQ(tick->isVisible(), a.strips);
        // A one-way check: true requires Label18 to be shown, while false in the table makes no
        // claim that it is hidden.
        if (a.label18) {
            EXPECT_TRUE(shown(ui().Label18));
        }
        if (a.picture1Left >= 0) {
            EXPECT_EQ(twips(ui().Picture1), QRectF(a.picture1Left, 360, a.picture1Width, a.picture1Height));
            // The vertical scale depends on the path as well as the size: 270 units in path 1 and
            // 256 in path 0.
            EXPECT_EQ(ui().Picture1->scaleHeight(), a.path == 1 ? 270 : 256);
        }
        if (a.sliderLeft >= 0) {
            EXPECT_EQ(twips(ui().StartSlider1).left(), a.sliderLeft);
            EXPECT_EQ(twips(ui().StartSlider1).width(), a.sliderWidth);
        }
        if (a.path == 1) {
            EXPECT_EQ(twips(ui().Picture3).left(), 1560);
            EXPECT_EQ(twips(ui().Picture3).width(), 10100);
        }
        if (a.path == 2) {
            // Strips are stacked upwards from 6120 in steps of 840, so strip 5 is expected at 6120
            // - 4200 = 1920. The height of 855 is 15 more than the step.
            EXPECT_EQ(twips(ui().Picture4[5]), QRectF(200, 6120 - 840 * 5, 11264, 855));
        }
    }
}

TEST_F(PathSwitch, EverySwitchMarksTheSettingsForSendingAndTakesThePathsWidth)
{
    // Three different widths, so that taking the calibration of the wrong path cannot pass
    // unnoticed.
    for (const auto &[path, calib] : {std::pair{0, 100}, {1, 95}, {2, 110}})
        h.app->model().setScaleCalib(path, calib);
    // The path and the mode are the model's, which tells its views of each change.
    QSignalSpy pathChanges(&h.app->model(), &TracoryModel::DisplayPathChanged);
    QSignalSpy modeChanges(&h.app->model(), &TracoryModel::ModeChanged);
    for (int path : {1, 2, 0}) {
        // The flag and both spies are reset before each switch, so the counts of 1 below belong to
        // this switch alone.
        h.app->model().setRegChanged(false);
        pathChanges.clear();
        modeChanges.clear();
        ui().PathFunction[path]->setChecked(true);
        // Fatal, because at(0) on the next line needs a recorded signal.
        ASSERT_EQ(pathChanges.count(), 1);
        EXPECT_EQ(pathChanges.at(0).at(0).value<DisplayPathKind>(), displayPathOfNumber(path));
        ASSERT_EQ(modeChanges.count(), 1);
        EXPECT_EQ(modeChanges.at(0).at(0).value<DisplayPathKind>(), displayPathOfNumber(path));
        EXPECT_EQ(h.app->model().DisplayPath(), displayPathOfNumber(path));
        EXPECT_EQ(h.app->model().Mode(), displayPathOfNumber(path));
        EXPECT_TRUE(state().RegChanged);
        EXPECT_EQ(ui().WidthScroll->value(), state().ScaleCalib[path]);
        EXPECT_EQ(ui().Label8->text(), QString::number(state().ScaleCalib[path]));
    }
}

TEST_F(PathSwitch, SpectrumUnticksChannelTwoWhichSavesTheSettings)
{
    // Both channels must start ticked; otherwise there would be nothing to untick, and the
    // settings line below would prove nothing about the switch.
    ASSERT_TRUE(ui().Chan[0]->isChecked() && ui().Chan[1]->isChecked());
    QSignalSpy chan0(ui().Chan[0], &QCheckBox::toggled);
    ui().PathFunction[1]->setChecked(true);
    EXPECT_FALSE(ui().Chan[1]->isChecked());
    EXPECT_TRUE(ui().Chan[0]->isChecked());
    EXPECT_EQ(chan0.count(), 0); // already ticked: its handler did not run
    EXPECT_EQ(state().ChansOn, 1);
    // Read back from the file with no save asked for here: unticking the channel is what writes
    // it.
    EXPECT_EQ(settingsLine(37), "1\tchans needed on");
    EXPECT_TRUE(ui().Offset[1]->isHidden());
    EXPECT_TRUE(ui().AC[1]->isHidden());
}

TEST_F(PathSwitch, DigitalSetsChansOn128BeforeUntickingChannelTwo)
{
    ui().PathFunction[2]->setChecked(true);
    EXPECT_EQ(state().ChansOn, 1); // channel 2 was ticked: its handler ran after the 128

    // Going back to Scope does not tick channel 2 again, so the second switch to Digital starts
    // with it clear. The first switch ended at 1, the second ends at 128.
    ui().PathFunction[0]->setChecked(true);
    ASSERT_FALSE(ui().Chan[1]->isChecked());
    ui().PathFunction[2]->setChecked(true);
    EXPECT_EQ(state().ChansOn, 128); // nothing to untick: nothing ran
}

TEST_F(PathSwitch, TwoMillisecondsGivesWayToOneOutsideDigital)
{
    for (int path : {0, 1}) {
        SCOPED_TRACE(path);
        // Digital is entered again in each round because it is the path that offers picrate[5].
        // Leaving it must move both the button and the rate, from 50 to 20.
        ui().PathFunction[2]->setChecked(true);
        ui().picrate[5]->setChecked(true);
        ASSERT_EQ(state().PicRate, 50);
        ui().PathFunction[path]->setChecked(true);
        EXPECT_TRUE(ui().picrate[4]->isChecked());
        EXPECT_EQ(state().PicRate, 20);
    }
}

TEST_F(PathSwitch, WidthResetTakesTheScopeCalibrationInEveryPath)
{
    // Path 1 gets 110 and path 0 gets 90, so the value after the reset shows which calibration was
    // taken while Spectrum is in force.
    for (const auto &[path, calib] : {std::pair{0, 90}, {1, 110}, {2, 100}})
        h.app->model().setScaleCalib(path, calib);
    ui().PathFunction[1]->setChecked(true);
    ASSERT_EQ(ui().WidthScroll->value(), 110);
    ui().WidthReset->click();
    EXPECT_EQ(ui().WidthScroll->value(), 90);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("90"));
}

TEST_F(PathSwitch, OffsetsFollowTheirBars)
{
    // The offset is the bar's value less 128: 138 gives 10, 0 gives -128, and the reset puts the
    // bar at 128 for an offset of 0.
    ui().Offset[0]->setValue(138);
    EXPECT_EQ(state().PCOffset[0], 10);
    ui().Offset[1]->setValue(0);
    EXPECT_EQ(state().PCOffset[1], -128);
    ui().ResetOffset->click();
    EXPECT_EQ(state().PCOffset, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(ui().Offset[0]->value(), 128);
}

TEST_F(PathSwitch, TheTriggerControls)
{
    // The trigger line lies 2 units below the level's own number, so the ends of the range, 0 and
    // 255, are drawn at 2 and 257. Both ends of the line must agree, which keeps it horizontal.
    const struct
    {
        int level;
        double y;
    } levels[] = {{0, 2}, {255, 257}, {127, 129}};
    for (const auto &l : levels) {
        ui().SyncTrig->setValue(l.level);
        EXPECT_NEAR(ui().Line3->y1(), l.y, 1e-9);
        EXPECT_NEAR(ui().Line3->y2(), l.y, 1e-9);
        EXPECT_TRUE(ui().Line3->isVisible());
    }
    ui().Sync->setChecked(true);
    EXPECT_EQ(ui().Sync->property("backColour").toInt(), 0x0000FF00);
    ui().Sync->setChecked(false);
    // 0x8000000F does not fit a signed int and is an unsigned literal, hence the cast before
    // comparing it with toInt().
    EXPECT_EQ(ui().Sync->property("backColour").toInt(), static_cast<int>(0x8000000F));
    ui().SyncDir[1]->setChecked(true);
    EXPECT_EQ(ui().SyncDir[1]->property("backColour").toInt(), 0x0000FF00);
    // Choosing one direction must also give the other button its resting colour back.
    EXPECT_EQ(ui().SyncDir[0]->property("backColour").toInt(), static_cast<int>(0x8000000F));
    ui().SyncChannel[1]->setChecked(true);
    EXPECT_EQ(state().SyncChan, 1);
}

TEST_F(PathSwitch, TheGridSwitchShowsAndHidesAllTwentyTwoLines)
{
    ui().GridOn->setChecked(false);
    // Eleven lines of each kind, indices 0 to 10. With || inside EXPECT_FALSE a single line left
    // visible fails; the && further down likewise demands both.
    for (int i = 0; i <= 10; ++i)
        EXPECT_FALSE(ui().Line1[i]->isVisible() || ui().Timing[i]->isVisible());
    ui().GridOn->setChecked(true);
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(ui().Line1[i]->isVisible() && ui().Timing[i]->isVisible());
}

TEST_F(PathSwitch, RefreshRedrawsFromTheBuffers)
{
    h.app->model().setChanData(0, QByteArray(2048, char(100)));
    h.app->model().setChanData(1, QByteArray(2048, char(50)));
    ui().RefreshIt->click();
    EXPECT_FALSE(ui().Picture1->drawnLines().empty());

    ui().PathFunction[1]->setChecked(true);
    ui().RefreshIt->click();
    // In the Spectrum path only the time strip of channel 1 is redrawn.
    const auto &drawn = ui().Picture1->drawnLines();
    ASSERT_FALSE(drawn.empty());
    // An exact count, so lines left over from the Scope drawing above would show up as a larger
    // number.
    EXPECT_EQ(drawn.size(), 2001u);
    EXPECT_TRUE(ui().Picture3->drawnLines().empty());
}

TEST_F(PathSwitch, TheStartSliderKeepsThePlottedWindowInsideTheBuffers)
{
    // Paths 0 and 1 expect length - 100 * rate - 1: 2048 - 2000 - 1 = 47. Path 2 expects length -
    // 20 * rate: 4096 - 1000 = 3096. A result below zero becomes 0, as for rate 50 with 2048 bytes
    // in path 0. Length 0 counts as a full buffer, 2048 in paths 0 and 1 and 4096 in path 2.
    const struct
    {
        int mode, picRate, length, maximum;
    } cases[] = {
        {0, 20, 2048, 47}, {0, 1, 2048, 1947}, {0, 20, 0, 47}, {0, 50, 2048, 0}, {1, 1, 2048, 1947},
        {2, 50, 4096, 3096}, {2, 1, 0, 4076},  {2, 20, 2048, 1648}, {2, 50, 100, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(startSliderMaximum(displayPathOfNumber(c.mode), c.picRate, c.length), c.maximum)
            << c.mode << " " << c.picRate << " " << c.length;

    ui().PathFunction[2]->setChecked(true);
    EXPECT_EQ(ui().StartSlider1->maximum(), 4096 - 400);
    // Changing the rate alone must move the maximum: 20 * 20 = 400 is taken off before, 20 * 50 =
    // 1000 after.
    ui().picrate[5]->setChecked(true);
    EXPECT_EQ(ui().StartSlider1->maximum(), 4096 - 1000);
}
