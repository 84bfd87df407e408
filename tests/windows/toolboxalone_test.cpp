// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/model/tracorymodel.h"
#include "coresupport.h"
#include "recordingmessenger.h"
#include "recordingunitlink.h"
#include "scriptedserial.h"
#include "ui/picturebox.h"
#include "ui/twips.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// Colours are plain integers with red in the lowest byte, so kRed is 255 and kWhite 16777215, the
// decimal forms the settings file is checked for below.
constexpr std::int32_t kWhite = 0x00FFFFFF;
constexpr std::int32_t kRed = 0x000000FF;

// The tool box on a model of its own, with no main window and no
// application: what it changes can only be in the model, its signals, the
// link and the tool box's own serial control.
class ToolBoxAlone : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the model gets its values first and
    // the tool box opens on them last.
    ToolBoxAlone()
    {
        // One gain value for each step 0 to 6; step 0 holds 22, which the "x10" button picks up in
        // the pots test.
        const int gainValues[] = {22, 50, 90, 127, 160, 200, 230};
        for (int step = 0; step < 7; ++step)
            model.setGainValue(step, gainValues[step]);
        // Bias values are stored by range and by a channel number that starts at 1, while the
        // channel gains below count channels from 0.
        for (int c = 1; c <= 2; ++c) {
            model.setBiasValue(0, c, 127);
            model.setBiasValue(1, c, 63);
        }
        for (int c = 0; c < 2; ++c)
            model.setChanGain(c, 127);
        model.setComPort(2);
        model.setBaudrate(9600);
        tb.open();
    }
    // Clears the sent bytes after the speed is typed and just before the click, so serial.sent
    // afterwards holds only what the click itself caused.
    void press(const QString &speedText)
    {
        typeText(*tb.controls().Combo1, speedText);
        serial.sent.clear();
        tb.controls().ChangeBaud->click();
    }
    // Takes line numbers from 1. A line that isn't there comes back empty, so a comparison fails
    // instead of reading out of range.
    QByteArray settingsLine(int number) { return splitLines(folder.read(kSettingsFileName)).value(number - 1); }

    // The order of these members matters: tb holds on to the ones above it, so it must be built
    // after them and destroyed before them.
    CurrentFolder folder;
    TracoryModel model;
    RecordingUnitLink link;
    ScriptedSerial serial{echoingUnit()};
    RecordingMessenger messenger;
    SharedZoom zoom;
    TracoryToolBox tb{model, link, serial, messenger, zoom};
};

} // namespace

TEST_F(ToolBoxAlone, APalettePickIsTheModelsColourAndIsSaved)
{
    QSignalSpy colours(&model, &TracoryModel::ChanColourChanged);
    QSignalSpy screen(&model, &TracoryModel::ScreenColourChanged);

    tb.controls().chancol[1]->click();
    EXPECT_EQ(model.toolBox().ToolTarget, 1);
    // The pick goes to the target chosen by the click before it, and that target stays selected
    // afterwards.
    QTest::mouseClick(tb.controls().Colour[17], Qt::LeftButton);
    EXPECT_EQ(model.toolBox().ToolTarget, 1);
    ASSERT_EQ(colours.count(), 1);
    EXPECT_EQ(colours[0][0].toInt(), 1);
    EXPECT_EQ(colours[0][1].value<std::int32_t>(), kRed);
    EXPECT_EQ(screen.count(), 0);
    EXPECT_EQ(settingsLine(19), "255\t waveform colour2");

    tb.controls().chancol[2]->click();
    QTest::mouseClick(tb.controls().Colour[0], Qt::LeftButton);
    // Target 2 is the screen: the pick raises the channel colour signal with index 2 and the
    // screen colour signal as well, where target 1 raised only the first.
    ASSERT_EQ(colours.count(), 2);
    EXPECT_EQ(colours[1][0].toInt(), 2);
    ASSERT_EQ(screen.count(), 1);
    EXPECT_EQ(screen[0][0].value<std::int32_t>(), kWhite);
    EXPECT_EQ(settingsLine(20), "16777215\t screen colour");
}

TEST_F(ToolBoxAlone, ThePotsAreTheModelsValues)
{
    tb.controls().chancol[1]->click();
    tb.controls().Option1[1]->click();
    tb.controls().Option2[0]->click(); // "+5V"
    // The spies start after the selecting clicks, so the counts below cover the scroll bars and
    // the gain button alone.
    QSignalSpy biases(&model, &TracoryModel::ChanBiasChanged);
    QSignalSpy calibrations(&model, &TracoryModel::BiasValueChanged);
    QSignalSpy gains(&model, &TracoryModel::ChanGainChanged);
    model.setRegChanged(false);
    EXPECT_EQ(model.toolBox().BiasRange, 0);

    tb.controls().VScroll1->setValue(100);
    ASSERT_EQ(calibrations.count(), 1);
    // Range 0, channel number 2, value 100: channel index 1 appears as 2 here but as 1 in the bias
    // signal.
    EXPECT_EQ(calibrations[0], QVariantList({0, 2, 100}));
    ASSERT_EQ(biases.count(), 1);
    EXPECT_EQ(biases[0], QVariantList({1, 100}));
    EXPECT_EQ(model.ChanBias(1), 100);
    // The pot gets the value counted down from 255: 255 - 100 = 155. The gain pot does the same,
    // with 255 - 200 = 55 and 255 - 22 = 233.
    EXPECT_EQ(model.state().Pot[3], 155);

    tb.controls().Option1[2]->click();
    tb.controls().VScroll2->setValue(200);
    ASSERT_EQ(gains.count(), 1);
    EXPECT_EQ(gains[0], QVariantList({1, 200}));
    EXPECT_EQ(model.state().Pot[2], 55);
    EXPECT_FALSE(model.RegChanged()); // a calibration alone is not sent

    tb.controls().Gain1[0]->click(); // "x10"
    EXPECT_EQ(gains.last(), QVariantList({1, 22}));
    // Choosing a gain step marks the registers as changed, unlike the two scroll bar moves before
    // it, which left the flag cleared.
    EXPECT_TRUE(model.RegChanged());
    EXPECT_EQ(model.state().Pot[2], 233);
}

TEST_F(ToolBoxAlone, ThePortAndTheSpeedAreTheModels)
{
    QSignalSpy ports(&model, &TracoryModel::ComPortChanged);
    QSignalSpy speeds(&model, &TracoryModel::BaudrateChanged);
    // Port buttons count from 0, so Port[0] means port 1. The fixture starts on port 2 and 9600
    // baud, so both choices are real changes and raise their signals.
    tb.controls().Port[0]->click();
    ASSERT_EQ(ports.count(), 1);
    EXPECT_EQ(model.ComPort(), 1);

    chooseEntry(*tb.controls().Combo1, 1);
    ASSERT_EQ(speeds.count(), 1);
    EXPECT_EQ(model.Baudrate(), 57600);
    EXPECT_EQ(settingsLine(1), "57600\tBaudrate");
}

// Without a capture the settings go over the main line, opened for them
// alone; during one the capture's next cycle sends them.
TEST_F(ToolBoxAlone, SendToPicUsesTheMainLineOnlyWhenNoCaptureHoldsIt)
{
    tb.controls().SendPIC->click();
    EXPECT_EQ(link.calls, QStringList({QStringLiteral("open"), QStringLiteral("send"), QStringLiteral("close")}));
    EXPECT_TRUE(messenger.messages().empty());

    link.calls.clear();
    link.openFailure = Failure{FailureNumber::kDeviceUnavailable, QStringLiteral("Com2 (/dev/x) cannot be opened")};
    tb.controls().SendPIC2->click();
    // Close follows even when open fails, and nothing is sent in between.
    EXPECT_EQ(link.calls, QStringList({QStringLiteral("open"), QStringLiteral("close")}));
    ASSERT_EQ(messenger.messages().size(), 1u);
    EXPECT_TRUE(messenger.messages()[0].text.startsWith(QStringLiteral("Com2 (/dev/x) cannot be opened. ")));

    link.calls.clear();
    model.setCapturing(true);
    // Cleared first, so that a true flag below can come only from the click.
    model.setRegChanged(false);
    tb.controls().SendPIC->click();
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_TRUE(model.RegChanged());
    EXPECT_FALSE(tb.controls().OK->isHidden());
}

// The baud change keeps off the port that a running capture holds, as the
// link tells it, and only that one; the port chosen here is Com2.
TEST_F(ToolBoxAlone, TheBaudChangeKeepsOffTheCapturesPort)
{
    // With port 2 chosen, 0 (no port held) and 1 (another port) let the change through; 2 is the
    // same port and is refused.
    const struct
    {
        int held;
        bool refused;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "a capture holding port " << c.held);
        link.held = c.held;
        // An accepted change leaves code 21 behind, so each round starts from 0; otherwise the
        // refused case could not show that the code was left alone.
        model.setBaudCode(0);
        messenger.clear();
        press(QStringLiteral("57600  Baud"));
        EXPECT_EQ(serial.sent.isEmpty(), c.refused);
        EXPECT_EQ(model.toolBox().BaudCode, c.refused ? 0 : 21);
        if (c.refused) {
            ASSERT_EQ(messenger.messages().size(), 1u);
            EXPECT_TRUE(messenger.messages()[0].text.contains(QStringLiteral("while a capture is using Com2")));
        } else {
            EXPECT_TRUE(messenger.messages().empty());
            EXPECT_EQ(serial.PortNumber, 2);
        }
        EXPECT_TRUE(link.calls.isEmpty()); // the exchange never goes over the main line
    }
}

TEST_F(ToolBoxAlone, ASettingsWriteThatFailsIsSignalled)
{
    // A directory with the settings file's name makes writing that file fail. It has to be made
    // before the first save, since mkdir cannot replace an existing file.
    QDir(folder.path()).mkdir(kSettingsFileName);
    QSignalSpy failed(&tb, &TracoryToolBox::settingsWriteFailed);
    QTest::mouseClick(tb.controls().Colour[0], Qt::LeftButton);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].value<Failure>().number, FailureNumber::kPathFileAccess);
    // The failed write does not undo the pick: the model keeps the new colour. No target was
    // clicked here, so the pick goes to channel 0.
    EXPECT_EQ(model.ChanColour(0), kWhite);
}
