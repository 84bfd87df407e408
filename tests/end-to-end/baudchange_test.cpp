// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/settingsfile.h"
#include "windows/startup/startup.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "link/qtserial.h"
#include "core/unit/baudchange.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tracory;

namespace {

// The real serial control, keeping every byte it sends.
class TappedSerial final : public HalvoSerial
{
public:
    explicit TappedSerial(QString folder) : m_port(std::move(folder)) {}

    MaybeFailure setPortOpen(bool open) override
    {
        pass();
        // Counts attempts, not successes: it goes up before the port has answered, and a close
        // adds nothing.
        opens += open ? 1 : 0;
        return m_port.setPortOpen(open);
    }
    bool isPortOpen() const override { return m_port.isPortOpen(); }
    void ClearInput() override { m_port.ClearInput(); }
    void SendText(const QByteArray &bytes) override
    {
        pass();
        // Kept before the port gets the bytes, so they are on record even if the send then fails.
        sent += bytes;
        m_port.SendText(bytes);
    }
    QByteArray ReadText() override
    {
        pass();
        return m_port.ReadText();
    }
    MaybeFailure linkFailure() const override { return m_port.linkFailure(); }
    QString deviceOf(int portNumber) const override { return m_port.deviceOf(portNumber); }

    QByteArray sent;
    int opens = 0;

private:
    // The settings are plain fields, so a caller's assignments land on this object and m_port does
    // not see them. Copying them before each open, send and read makes the real port work with the
    // caller's values.
    void pass()
    {
        m_port.PortNumber = PortNumber;
        m_port.LineSpeed = LineSpeed;
        m_port.DataBits = DataBits;
        m_port.ReadCount = ReadCount;
        m_port.ReadTimeLimit = ReadTimeLimit;
    }

    QtSerial m_port;
};

// The application on this machine's serial ports, the emulated unit on Com2.
class EmulatedBaudChange : public ::testing::Test
{
protected:
    void start(const std::vector<std::string> &options = {})
    {
        folder.write(kClearFileName, "Tracory first loaded 01-02-2007 03:04:05\r\n");
        std::vector<std::string> args{"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"};
        // Options come after the defaults, so a test can add to them, as with --speed 57600.
        args.insert(args.end(), options.begin(), options.end());
        emulator = std::make_unique<EmulatorProcess>(args);
        ASSERT_TRUE(emulator->isReady());
        h.toolBoxSerial = &tapped;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        // Drops whatever loading reported, so the tests count only messages from the tool box's
        // opening onwards.
        h.messenger.clear();
        toolBox().open();
    }
    TracoryToolBox &toolBox() { return *h.app->toolBox(); }
    const AppState &state() const { return h.app->state(); }
    void press(const QString &speedText)
    {
        typeText(*toolBox().controls().Combo1, speedText);
        // Cleared on each press, so a second press is compared alone: "V\x4F" again, not
        // "V\x4FV\x4F".
        tapped.sent.clear();
        toolBox().controls().ChangeBaud->click();
    }
    // A new capture reaches the channel buffers.
    bool captureArrives()
    {
        // Emptied first, because the 2048 bytes of an earlier capture would otherwise end the wait
        // at once.
        h.app->model().setChanData(0, QByteArray());
        return QTest::qWaitFor([&] { return state().ChanData[0].size() == 2048; }, 10000);
    }

    CurrentFolder folder;
    std::unique_ptr<EmulatorProcess> emulator;
    // The order of these members matters: tapped needs folder's path when it is built, and h,
    // which holds a pointer to tapped, is destroyed before it.
    TappedSerial tapped{folder.path()};
    AppHarness h;
};

} // namespace

TEST_F(EmulatedBaudChange, TheUnitMovesTo57600AndTheNextCaptureRunsThere)
{
    start();
    press(QStringLiteral("57600  Baud"));
    // The code byte 0x15 is 21 in decimal, the number Label9 shows after the speed.
    EXPECT_EQ(tapped.sent, QByteArray("V\x15"));
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud 57600 21"));
    EXPECT_FALSE(toolBox().controls().Label9->isHidden());
    EXPECT_EQ(state().Baudrate, 57600);
    // The tool box must have let go of Com2 here, since the capture below opens it through the
    // main window's own serial control.
    EXPECT_FALSE(tapped.isPortOpen());

    MainControls &ui = h.app->main().controls();
    ui.StartIt->click();
    EXPECT_TRUE(captureArrives());
    EXPECT_EQ(h.app->serial().LineSpeed, 57600);
    // The same button stops the capture that its first click started.
    ui.StartIt->click();
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_EQ(splitLines(folder.read(kSettingsFileName)).value(0), "57600\tBaudrate");
}

TEST_F(EmulatedBaudChange, NineSixHundredSendsItsCodeAndATypedSpeedRepeatsIt)
{
    start();
    press(TracoryToolBox::speedEntries()[4]);
    EXPECT_EQ(tapped.sent, QByteArray("V\x4F"));
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud 9600 79"));

    press(QStringLiteral("1200"));
    EXPECT_EQ(tapped.sent, QByteArray("V\x4F"));
    // The speed shown is the typed one, while 79 (0x4F) is still the code of the entry picked
    // before.
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud 1200 79"));
    EXPECT_EQ(state().Baudrate, 1200);

    // 1200 is no speed of the unit: the main window's port keeps its speed.
    MainControls &ui = h.app->main().controls();
    ui.StartIt->click();
    EXPECT_TRUE(captureArrives());
    EXPECT_EQ(h.app->serial().LineSpeed, 9600);
    ui.StartIt->click();
    EXPECT_TRUE(h.messenger.messages().empty());
}

// A unit that says nothing at 9600, switched off or already at another speed.
TEST_F(EmulatedBaudChange, ASilentUnitGivesBaudNotFoundWithinTheTimeLimit)
{
    start({"--speed", "57600"});
    QElapsedTimer clock;
    clock.start();
    press(QStringLiteral("19200  Baud"));
    const qint64 elapsed = clock.elapsed();
    // The code byte follows only once the unit has answered the "V", so here it is never sent.
    EXPECT_EQ(tapped.sent, "V");
    EXPECT_EQ(toolBox().controls().Label9->text(), QStringLiteral("Baud not found"));
    // A failed change leaves the program at its old speed, not at the 19200 chosen.
    EXPECT_EQ(state().Baudrate, 9600);
    // The lower bound shows that the limit was really waited out; 50 ms are allowed for timer
    // inaccuracy.
    EXPECT_GE(elapsed, kBaudChangeTimeLimit * HalvoSerial::kTimeUnitMs - 50);
    EXPECT_LT(elapsed, 10 * kBaudChangeTimeLimit * HalvoSerial::kTimeUnitMs); // bounded, with room for a loaded machine
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST_F(EmulatedBaudChange, ACaptureOnThePortIsLeftUnharmed)
{
    start();
    MainControls &ui = h.app->main().controls();
    ui.StartIt->click();
    ASSERT_TRUE(captureArrives());

    press(QStringLiteral("57600  Baud"));
    // As failed attempts count too, zero means the tool box did not even try to open the port.
    EXPECT_EQ(tapped.opens, 0);
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_EQ(h.messenger.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(h.messenger.messages()[0].text.contains(QStringLiteral("Com2")));
    EXPECT_TRUE(h.app->capture().isCapturing());
    // The buffer is emptied and filled again after the refused press, so the capture is still
    // running, not just flagged as such.
    EXPECT_TRUE(captureArrives());
    ui.StartIt->click();
    EXPECT_EQ(h.messenger.messages().size(), 1u);
}
