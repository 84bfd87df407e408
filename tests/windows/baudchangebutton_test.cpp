// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settingsfile.h"
#include "windows/startup/startup.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/capturecontrol.h"
#include "scriptedserial.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tracory;

namespace {

// The tool box's button on scripted serial controls.
class ScriptedBaudChange : public ::testing::Test
{
protected:
    // Both files and both serial controls have to be in place before h.load(), which builds the
    // application and runs start-up on them.
    void load()
    {
        folder.write(kClearFileName, "Tracory first loaded 01-02-2007 03:04:05\r\n");
        // These defaults give the 9600 baud that the tests take as the speed before any change.
        folder.write(kSettingsFileName, defaultSettingsFile());
        h.serial = &mainSerial;
        h.toolBoxSerial = &toolSerial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        // Drops whatever start-up has shown, so the tests count only the boxes and beeps of their
        // own presses.
        h.messenger.clear();
        toolBox().open();
    }
    TracoryToolBox &toolBox() { return *h.app->toolBox(); }
    const AppState &state() const { return h.app->state(); }
    void press(const QString &speedText)
    {
        typeText(*toolBox().controls().Combo1, speedText);
        // Cleared just before the click, so `sent` holds the bytes of this press alone. The log is
        // not cleared and goes back to the start.
        toolSerial.sent.clear();
        toolBox().controls().ChangeBaud->click();
    }

    // The order matters on destruction: the harness comes last, so the application goes before the
    // serial controls and the folder it uses.
    CurrentFolder folder;
    ScriptedSerial mainSerial{wellBehavedUnit()};
    ScriptedSerial toolSerial{echoingUnit()};
    AppHarness h;
};

} // namespace

TEST_F(ScriptedBaudChange, ATypedSpeedSendsThePreviousCode)
{
    load();
    // No change before: code 0.
    press(QStringLiteral("1200"));
    // The length is given because the code is a zero byte: taken as a plain C string, the literal
    // would end after the "V".
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x00", 2));
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud 1200 0"));
    EXPECT_FALSE(toolBox().controls().Label9->isHidden());
    EXPECT_EQ(state().Baudrate, 1200);

    press(QStringLiteral("38400  Baud"));
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x20"));
    // The text with one space does not bring a code of its own: the 0x20 sent for 38400 goes out
    // again, and the label shows it in decimal, 32. The speed itself is still read from the text.
    press(QStringLiteral("1200 Baud"));
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x20"));
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud 1200 32"));
    EXPECT_EQ(h.app->model().toolBox().BaudCode, 32);
    // Nothing is saved here: the next settings write takes Baudrate.
    EXPECT_EQ(splitLines(folder.read(kSettingsFileName)).value(0), "9600\tBaudrate");
}

TEST_F(ScriptedBaudChange, FailuresSayBaudNotFoundAndKeepTheSpeed)
{
    load();
    // The unit echoes the "V" but answers the code with "X", so the change fails on its second
    // byte and both bytes are in `sent`.
    toolSerial.setScript([](char sent) { return sent == 'V' ? QByteArray("V") : QByteArray("X"); });
    press(QStringLiteral("57600  Baud"));
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x15"));
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud not found"));
    EXPECT_FALSE(toolBox().controls().Label9->isHidden());
    EXPECT_EQ(state().Baudrate, 9600);
    EXPECT_TRUE(h.messenger.events().empty()); // no beep, no box

    // Now the port itself refuses to open. Unlike the wrong echo above, this is also told in a
    // box, and no byte goes out.
    toolSerial.openFailure = Failure{FailureNumber::kDeviceUnavailable,
                                     QStringLiteral("Com2 (/dev/scripted2) cannot be opened: Device or resource busy")};
    press(QStringLiteral("57600  Baud"));
    EXPECT_TRUE(toolSerial.sent.isEmpty());
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud not found"));
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_EQ(h.messenger.messages()[0].icon, MessageIcon::Exclamation);
    // Only the start of the text is checked: the failure's description, closed by a full stop and
    // a space.
    EXPECT_TRUE(h.messenger.messages()[0].text.startsWith(toolSerial.openFailure->description + QStringLiteral(". ")));
}

TEST_F(ScriptedBaudChange, ACaptureHoldsOnlyItsOwnPort)
{
    load();
    h.app->capture().Start();
    ASSERT_TRUE(mainSerial.isPortOpen());
    // A marker text: if it is still there after the press, the refusal has not touched the label.
    toolBox().controls().Label9->setText(QStringLiteral("before"));
    press(QStringLiteral("57600  Baud"));
    // The log has not been cleared since the fixture was made, so an empty one proves that the
    // tool box did not even try to open its port.
    EXPECT_TRUE(toolSerial.log.isEmpty());
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("before"));
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_TRUE(h.messenger.messages()[0].text.contains(QStringLiteral("Com2")));
    EXPECT_TRUE(h.app->capture().isCapturing());
    EXPECT_TRUE(mainSerial.isPortOpen());

    // The unit on the other port can be told while the capture runs on.
    toolBox().controls().Port[0]->click();
    press(QStringLiteral("57600  Baud"));
    // Port[0] is Com1: the index counts from 0, the port number from 1.
    EXPECT_EQ(toolSerial.PortNumber, 1);
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x15"));
    // The label gives the code in decimal: the byte 0x15 sent above is 21.
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud 57600 21"));
    EXPECT_TRUE(h.app->capture().isCapturing());
    h.app->capture().Stop();

    // Once the capture has stopped, its port is free again.
    toolBox().controls().Port[1]->click();
    // Forgets the box of the refused press, so the check below speaks for this press alone.
    h.messenger.clear();
    press(QStringLiteral("57600  Baud"));
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_EQ(toolSerial.PortNumber, 2);
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x15"));
}
