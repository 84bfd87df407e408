// SPDX-License-Identifier: GPL-3.0-or-later
// The roads by which a value reaches the model from a window, or a window
// from the model: each change is told once, a value set again to what it
// holds is told nothing, and what shows the value follows it.
#include "windows/startup/startup.h"
#include "core/drawing/startrange.h"
#include "core/files/capturefile.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/model/tracorymodel.h"
#include "link/captureengine.h"
#include "scriptedserial.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace tracory;

namespace {

// The application in a later-run folder with its settings file, both serial
// controls scripted, and the tool box open on channel 1.
class ModelRoads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(kClearFileName, "Tracory first loaded 01-02-2007 03:04:05\r\n");
        folder.write(kSettingsFileName, defaultSettingsFile());
        h.serial = &mainSerial;
        h.toolBoxSerial = &toolSerial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        h.messenger.clear();
        toolBox().open();
    }
    TracoryModel &model() { return h.app->model(); }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    ToolBoxControls &tools() { return h.app->toolBox()->controls(); }
    TracoryToolBox &toolBox() { return *h.app->toolBox(); }
    int sliderMaximumFor(DisplayPathKind mode)
    {
        return startSliderMaximum(mode, state().PicRate, int(state().ChanData[0].size()));
    }
    QByteArray settingsLine(int number) { return splitLines(folder.read(kSettingsFileName)).value(number - 1); }

    CurrentFolder folder;
    ScriptedSerial mainSerial{wellBehavedUnit()};
    ScriptedSerial toolSerial{[](char sent) { return QByteArray(1, sent); }};
    AppHarness h;
};

} // namespace

TEST_F(ModelRoads, APathSwitchIsToldOnceAndThePathSetInTheModelArrangesTheWindow)
{
    QSignalSpy paths(&model(), &TracoryModel::DisplayPathChanged);
    QSignalSpy modes(&model(), &TracoryModel::ModeChanged);

    ui().PathFunction[2]->setChecked(true);
    ui().PathFunction[2]->setChecked(true);
    ASSERT_EQ(paths.count(), 1);
    EXPECT_EQ(paths[0][0].value<DisplayPathKind>(), DisplayPathKind::Digital);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes[0][0].value<DisplayPathKind>(), DisplayPathKind::Digital);
    EXPECT_EQ(ui().StartSlider1->maximum(), sliderMaximumFor(DisplayPathKind::Digital));
    EXPECT_FALSE(ui().Picture4[0]->isHidden());

    // Set in the model, the path is selected in the window, which takes its
    // arrangement and its mode, as the user's choice does.
    model().setDisplayPath(DisplayPathKind::Spectrum);
    model().setDisplayPath(DisplayPathKind::Spectrum);
    EXPECT_EQ(paths.count(), 2);
    EXPECT_TRUE(ui().PathFunction[1]->isChecked());
    EXPECT_EQ(model().Mode(), DisplayPathKind::Spectrum);
    EXPECT_EQ(modes.count(), 2);
    EXPECT_FALSE(ui().Picture3->isHidden());
    EXPECT_TRUE(ui().Picture4[0]->isHidden());
}

TEST_F(ModelRoads, TheModeInForceIsToldOnceAndTagsTheCaptureAndItsRecording)
{
    QSignalSpy modes(&model(), &TracoryModel::ModeChanged);
    model().setMode(DisplayPathKind::Digital);
    model().setMode(DisplayPathKind::Digital);
    ASSERT_EQ(modes.count(), 1);
    // The window the start slider moves over is the mode's.
    EXPECT_EQ(ui().StartSlider1->maximum(), sliderMaximumFor(DisplayPathKind::Digital));
    EXPECT_NE(sliderMaximumFor(DisplayPathKind::Digital), sliderMaximumFor(DisplayPathKind::Scope));

    std::vector<Capture> delivered;
    QObject listening;
    QObject::connect(&h.app->captureEngine(), &CaptureEngine::captureReady, &listening,
                     [&delivered](const Capture &capture) { delivered.push_back(capture); });
    model().setSaveFlag(true);
    h.app->capture().Start();
    h.app->capture().GetPICdata();
    h.app->capture().Stop();

    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].mode, DisplayPathKind::Digital);
    EXPECT_EQ(state().ChanData[0].size(), 4096); // all of it in the first buffer, as the logic lines are
    EXPECT_TRUE(state().ChanData[1].isEmpty());
    const QString recording = recordingFileName(h.clock.now(), DisplayPathKind::Digital);
    EXPECT_TRUE(recording.startsWith(QLatin1Char('D')));
    EXPECT_FALSE(folder.read(recording).isEmpty());
}

TEST_F(ModelRoads, CalibStoresTheWidthOfThePathInForceWhichItsNextSwitchShows)
{
    ui().PathFunction[1]->setChecked(true);
    model().setWidthScroll(95);
    ui().Calib->click();
    EXPECT_EQ(state().ScaleCalib[1], 95);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("95"));
    EXPECT_EQ(settingsLine(35), "95\tscale calib value 1");

    QSignalSpy widths(&model(), &TracoryModel::WidthScrollChanged);
    ui().PathFunction[0]->setChecked(true);
    ASSERT_EQ(widths.count(), 1);
    EXPECT_EQ(ui().WidthScroll->value(), state().ScaleCalib[0]);
    ui().PathFunction[1]->setChecked(true);
    ASSERT_EQ(widths.count(), 2);
    EXPECT_EQ(ui().WidthScroll->value(), 95);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("95"));
}

TEST_F(ModelRoads, TheToolBoxSlidersFollowTheCalibrationOfTheirChannel)
{
    QSignalSpy gains(&model(), &TracoryModel::ChanGainChanged);
    tools().Option1[2]->click(); // the gain panel, channel 1
    ui().Gain1[0]->click();      // "x10" on the main window
    ui().Gain1[0]->click();
    ASSERT_EQ(gains.count(), 1);
    EXPECT_EQ(gains[0], QVariantList({0, state().GainValue[0]}));
    EXPECT_EQ(tools().VScroll2->value(), state().GainValue[0]);
    EXPECT_EQ(tools().Label8->text(), QString::number(state().GainValue[0]));
    // Channel 2's gain is not the slider's.
    ui().Gain2[6]->click();
    EXPECT_EQ(gains.count(), 2);
    EXPECT_EQ(tools().VScroll2->value(), state().GainValue[0]);

    QSignalSpy calibrations(&model(), &TracoryModel::BiasValueChanged);
    tools().Option1[1]->click(); // the bias panel, "+/-5V"
    model().setBiasValue(1, 1, 70);
    model().setBiasValue(1, 1, 70);
    EXPECT_EQ(calibrations.count(), 1);
    EXPECT_EQ(tools().VScroll1->value(), 70);
    EXPECT_EQ(tools().Label3->text(), QStringLiteral("70"));
    // Another range's, and the other channel's, are not the slider's.
    model().setBiasValue(0, 1, 80);
    model().setBiasValue(1, 2, 90);
    EXPECT_EQ(calibrations.count(), 3);
    EXPECT_EQ(tools().VScroll1->value(), 70);
}

TEST_F(ModelRoads, TheToolBoxShowsThePortAndTheSpeedWhoeverSetsThem)
{
    QSignalSpy ports(&model(), &TracoryModel::ComPortChanged);
    QSignalSpy speeds(&model(), &TracoryModel::BaudrateChanged);

    model().setComPort(1);
    model().setComPort(1);
    ASSERT_EQ(ports.count(), 1);
    EXPECT_TRUE(tools().Port[0]->isChecked());
    EXPECT_FALSE(tools().Port[1]->isChecked());
    tools().Port[1]->click();
    EXPECT_EQ(ports.count(), 2);
    EXPECT_EQ(state().ComPort, 2);

    model().setBaudrate(38400);
    model().setBaudrate(38400);
    ASSERT_EQ(speeds.count(), 1);
    EXPECT_EQ(tools().Combo1->currentText(), QStringLiteral("38400 Baud"));
    // A chosen entry keeps its own text.
    chooseEntry(*tools().Combo1, 1);
    EXPECT_EQ(speeds.count(), 2);
    EXPECT_EQ(state().Baudrate, 57600);
    EXPECT_EQ(tools().Combo1->currentText(), QStringLiteral("57600  Baud"));

    // A capture that meets a silent unit at this speed goes back to 9600 when
    // the user says so; the tool box shows it.
    mainSerial.setScript([](char) { return QByteArray(); });
    h.messenger.answer = true;
    h.app->capture().StartIt_Click();
    h.app->capture().Timer1_Timer();
    EXPECT_EQ(speeds.count(), 3);
    EXPECT_EQ(state().Baudrate, 9600);
    EXPECT_EQ(tools().Combo1->currentText(), QStringLiteral("9600 Baud"));
}
