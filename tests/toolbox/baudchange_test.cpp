/*
 * Checks a change of the unit's baud rate at three depths: the two lookup helpers, the exchange
 * itself on a scripted port, and the tool box's button in a loaded application. The exchange sends
 * V, waits for its echo, sends the code byte and waits for that echo too; success moves the
 * application's Baudrate, failure leaves it. One fixture scripts both serial controls, the other
 * talks to an emulator process through a control that records what it sends. In both, load() or
 * start() must run before press(), which types a speed, forgets earlier bytes and clicks the
 * button.
 */
#include "app/maincontrols.h"
#include "app/settingsfile.h"
#include "app/startup.h"
#include "app/textfile.h"
#include "app/tracorymain.h"
#include "emulatorprocess.h"
#include "link/capturecontrol.h"
#include "link/qtserial.h"
#include "scriptedserial.h"
#include "testsupport.h"
#include "toolbox/baudchange.h"
#include "toolbox/tracorytoolbox.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

ScriptedSerial::Script echoingUnit()
{
    // The reply is one byte long whatever its value, so code 0 comes back as a real NUL byte and
    // not as an empty reply.
    return [](char sent) { return QByteArray(1, sent); };
}

void typeText(QComboBox &combo, const QString &text)
{
    // keyClicks inserts at the cursor, so text left from an earlier press would otherwise run into
    // the new speed. Typing also allows speeds that are not in the list.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), text);
}

} // namespace

TEST(SpeedCodes, TheUnitsFiveSpeedsAndNothingElse)
{
    // The match is exact: 57600 gives 21, while 57601 gives no code instead of the nearest one.
    const struct
    {
        double baud;
        std::optional<int> code;
    } cases[] = {
        {9600, 79}, {19200, 64}, {38400, 32}, {57600, 21}, {115200, 10},
        {1200, std::nullopt}, {0, std::nullopt}, {57601, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(speedCode(c.baud), c.code) << c.baud;
}

TEST(SpeedCodes, TheSpeedIsTheNumberTheTextStartsWith)
{
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "38400.5" gives 38400. Text that does not begin with a number gives 0, for which speedCode
    // has no code.
    const struct
    {
        const char *text;
        double speed;
    } cases[] = {
        {"57600  Baud", 57600}, {"9600 Baud", 9600}, {"9600   Baud", 9600}, {"115200 Baud", 115200},
        {"1200", 1200}, {"  19200 Baud", 19200}, {"Baud 9600", 0}, {"", 0}, {"38400.5", 38400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(speedInText(QString::fromLatin1(c.text)), c.speed) << c.text;
}

TEST(UnitBaudChange, RunsAt9600OnThePortAndClosesIt)
{
    ScriptedSerial serial(echoingUnit());
    // These settings differ from the ones the exchange needs, so the checks below prove that it
    // sets them itself: the speed goes from 115200 to 9600 and the time limit from 5 to 4.
    serial.LineSpeed = 115200;
    serial.ReadTimeLimit = 5;
    serial.BlockRead = true;
    const BaudChangeOutcome outcome = changeUnitBaud(serial, 1, 21);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.openFailure);
    EXPECT_EQ(serial.sent, QByteArray("V\x15"));
    // The log writes bytes in hex: V is 56 and code 21 is 15. The order matters, since the code
    // may go out only after the V has been echoed.
    EXPECT_EQ(serial.log, (QStringList{"open", "clear", "send 56", "read 1", "send 15", "read 1", "close"}));
    EXPECT_EQ(serial.PortNumber, 1);
    EXPECT_EQ(serial.LineSpeed, 9600);
    EXPECT_EQ(serial.ReadTimeLimit, 4);
    EXPECT_EQ(serial.ReadCount, 1);
    EXPECT_FALSE(serial.BlockRead);
    EXPECT_FALSE(serial.isPortOpen());
    EXPECT_EQ(baudChangeCaption(true, 57600, 21), QStringLiteral("Baud 57600 21"));
    // A failure names neither the speed nor the code, though both are passed in.
    EXPECT_EQ(baudChangeCaption(false, 57600, 21), QStringLiteral("Baud not found"));
}

TEST(UnitBaudChange, AnythingButTheTwoEchoesFails)
{
    // The first two units fail at the first echo, so the code is never sent; a lower-case v does
    // not count as the echo. The third passes that step and answers 0x16 where 0x15 is due.
    const struct
    {
        const char *name;
        ScriptedSerial::Script unit;
        QByteArray sent;
    } cases[] = {
        {"a silent unit", [](char) { return QByteArray(); }, "V"},
        {"no V", [](char) { return QByteArray("v"); }, "V"},
        {"another byte for the code", [](char sent) { return sent == 'V' ? QByteArray("V") : QByteArray("\x16"); },
         "V\x15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSerial serial(c.unit);
        const BaudChangeOutcome outcome = changeUnitBaud(serial, 2, 21);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(serial.sent, c.sent);
        // A failed exchange has to release the port as well, or the next user of it would find it
        // taken.
        EXPECT_FALSE(serial.isPortOpen());
    }
}

TEST(UnitBaudChange, APortThatCannotBeOpenedSendsNothing)
{
    ScriptedSerial serial(echoingUnit());
    serial.openFailure = Failure{FailureNumber::kDeviceUnavailable, QStringLiteral("Com1 (/dev/ttyS0) cannot be opened")};
    const BaudChangeOutcome outcome = changeUnitBaud(serial, 1, 79);
    EXPECT_FALSE(outcome.changed);
    // changed is false for a silent unit too; openFailure is what tells a port that could not be
    // opened from a unit that did not answer.
    ASSERT_TRUE(outcome.openFailure);
    EXPECT_EQ(*outcome.openFailure, *serial.openFailure);
    EXPECT_TRUE(serial.sent.isEmpty());
}

namespace {

// The tool box's button on scripted serial controls.
class ScriptedBaudChange : public ::testing::Test
{
protected:
    void load()
    {
        // Both files are written before h.load(), so that start-up finds them, and the serial
        // controls are handed over before it as well. Messages from start-up are cleared
        // afterwards, so that a test counts just its own.
        folder.write(kClearFileName, "Tracory first loaded 01-02-2007 03:04:05\r\n");
        folder.write(kSettingsFileName, defaultSettingsFile());
        h.serial = &mainSerial;
        h.toolBoxSerial = &toolSerial;
        // What the application hands the window once it tells it the main
        // window's serial control.
        h.makeToolBox = [this](AppState &state, SharedZoom &zoom, ToolBoxServices services) {
            services.mainSerial = &mainSerial;
            // The services arrive by value, so the changed copy can be moved on into the tool box.
            return std::make_unique<TracoryToolBox>(state, zoom, std::move(services));
        };
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        h.messenger.clear();
        toolBox().open();
    }
    TracoryToolBox &toolBox() { return *h.app->toolBox(); }
    AppState &state() { return h.app->state(); }
    void press(const QString &speedText)
    {
        typeText(*toolBox().Combo1, speedText);
        // Clearing here makes sent hold the bytes of this click alone. The log is not cleared and
        // keeps growing over several presses.
        toolSerial.sent.clear();
        toolBox().ChangeBaud->click();
    }

    // Members are destroyed in reverse order, so the harness goes first, while the serial controls
    // it points to still exist. Keep h last.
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
    // The length is given because the byte array would otherwise end at the NUL and hold just the
    // V.
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x00", 2));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud 1200 0"));
    EXPECT_FALSE(toolBox().Label9->isHidden());
    // The typed speed is taken over after a good exchange even though the unit has no code for it.
    EXPECT_EQ(state().Baudrate, 1200);

    press(QStringLiteral("38400  Baud"));
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x20"));
    press(QStringLiteral("1200 Baud"));
    // 1200 has no code of its own, so the 32 (0x20) left by the 38400 change is sent again.
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x20"));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud 1200 32"));
    EXPECT_EQ(toolBox().variables().BaudCode, 32);
    // Nothing is saved here: the next settings write takes Baudrate.
    EXPECT_EQ(splitLines(folder.read(kSettingsFileName)).value(0), "9600\tBaudrate");
}

TEST_F(ScriptedBaudChange, FailuresSayBaudNotFoundAndKeepTheSpeed)
{
    load();
    // The V is echoed but the code is not, so both bytes go out before the exchange fails.
    toolSerial.setScript([](char sent) { return sent == 'V' ? QByteArray("V") : QByteArray("X"); });
    press(QStringLiteral("57600  Baud"));
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x15"));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud not found"));
    EXPECT_FALSE(toolBox().Label9->isHidden());
    EXPECT_EQ(state().Baudrate, 9600);
    EXPECT_TRUE(h.messenger.events().empty()); // no beep, no box

    // A port that cannot be opened gives the same caption as a silent unit, but also a message box
    // with the reason.
    toolSerial.openFailure = Failure{FailureNumber::kDeviceUnavailable,
                                     QStringLiteral("Com2 (/dev/scripted2) cannot be opened: Device or resource busy")};
    press(QStringLiteral("57600  Baud"));
    EXPECT_TRUE(toolSerial.sent.isEmpty());
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud not found"));
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_EQ(h.messenger.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(h.messenger.messages()[0].text.startsWith(toolSerial.openFailure->description + QStringLiteral(". ")));
}

TEST_F(ScriptedBaudChange, ACaptureHoldsOnlyItsOwnPort)
{
    load();
    h.app->capture().Start();
    ASSERT_TRUE(mainSerial.isPortOpen());
    // A marker text: if it is still there after the press, the refusal left the label alone.
    toolBox().Label9->setText(QStringLiteral("before"));
    press(QStringLiteral("57600  Baud"));
    // Not even an "open" is logged, so the clash with the capture is found before the port is
    // touched.
    EXPECT_TRUE(toolSerial.log.isEmpty());
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("before"));
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_TRUE(h.messenger.messages()[0].text.contains(QStringLiteral("Com2")));
    EXPECT_TRUE(h.app->capture().isCapturing());
    EXPECT_TRUE(mainSerial.isPortOpen());

    // The unit on the other port can be told while the capture runs on.
    toolBox().Port[0]->click();
    press(QStringLiteral("57600  Baud"));
    // Port counts from 0 and PortNumber from 1, so Port[0] is Com1.
    EXPECT_EQ(toolSerial.PortNumber, 1);
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x15"));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud 57600 21"));
    EXPECT_TRUE(h.app->capture().isCapturing());
    h.app->capture().Stop();
}

namespace {

// The real serial control, keeping every byte it sends.
class TappedSerial final : public HalvoSerial
{
public:
    explicit TappedSerial(QString folder) : m_port(std::move(folder)) {}

    MaybeFailure setPortOpen(bool open) override
    {
        pass();
        // Counted before the call is passed on, so a failed attempt to open counts too.
        opens += open ? 1 : 0;
        return m_port.setPortOpen(open);
    }
    bool isPortOpen() const override { return m_port.isPortOpen(); }
    void ClearInput() override { m_port.ClearInput(); }
    void SendText(const QByteArray &bytes) override
    {
        pass();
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
    // Callers set the inherited fields of this wrapper, which the wrapped port does not see. They
    // are copied over before each open, close, send and read; a setting changed in between takes
    // effect at the next of these calls.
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
        args.insert(args.end(), options.begin(), options.end());
        emulator = std::make_unique<EmulatorProcess>(args);
        // The emulated unit must be up before the application starts using the port.
        ASSERT_TRUE(emulator->isReady());
        // Just the tool box's control is replaced. The main window keeps its own, so a capture
        // does not show in the tapped counts.
        h.toolBoxSerial = &tapped;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        h.messenger.clear();
        toolBox().open();
    }
    TracoryToolBox &toolBox() { return *h.app->toolBox(); }
    AppState &state() { return h.app->state(); }
    void press(const QString &speedText)
    {
        typeText(*toolBox().Combo1, speedText);
        tapped.sent.clear();
        toolBox().ChangeBaud->click();
    }
    // A new capture reaches the channel buffers.
    bool captureArrives()
    {
        // Emptying the buffer first keeps an earlier capture from passing as a new one. The wait
        // runs the event loop, for up to ten seconds, until 2048 bytes are there.
        state().ChanData[0].clear();
        return QTest::qWaitFor([&] { return state().ChanData[0].size() == 2048; }, 10000);
    }

    CurrentFolder folder;
    std::unique_ptr<EmulatorProcess> emulator;
    // Gets the folder the emulator is given as --dir, which is why folder has to be declared
    // before it.
    TappedSerial tapped{folder.path()};
    AppHarness h;
};

} // namespace

TEST_F(EmulatedBaudChange, TheUnitMovesTo57600AndTheNextCaptureRunsThere)
{
    start();
    press(QStringLiteral("57600  Baud"));
    EXPECT_EQ(tapped.sent, QByteArray("V\x15"));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud 57600 21"));
    EXPECT_FALSE(toolBox().Label9->isHidden());
    EXPECT_EQ(state().Baudrate, 57600);
    EXPECT_FALSE(tapped.isPortOpen());

    MainControls &ui = h.app->main().controls();
    ui.StartIt->click();
    // Data arriving now shows that the unit and the main window's port agree on the new speed.
    EXPECT_TRUE(captureArrives());
    EXPECT_EQ(h.app->serial().LineSpeed, 57600);
    ui.StartIt->click();
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_EQ(splitLines(folder.read(kSettingsFileName)).value(0), "57600\tBaudrate");
}

TEST_F(EmulatedBaudChange, NineSixHundredSendsItsCodeAndATypedSpeedRepeatsIt)
{
    start();
    press(TracoryToolBox::speedEntries()[4]);
    EXPECT_EQ(tapped.sent, QByteArray("V\x4F"));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud 9600 79"));

    press(QStringLiteral("1200"));
    // 79 is 0x4F. The unit was told 9600, the speed the exchange itself runs at, so a second
    // exchange still gets its echoes.
    EXPECT_EQ(tapped.sent, QByteArray("V\x4F"));
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud 1200 79"));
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
    // The unit listens at 57600 while the exchange runs at 9600, so the V gets no usable echo and
    // the code is not sent.
    start({"--speed", "57600"});
    QElapsedTimer clock;
    clock.start();
    press(QStringLiteral("19200  Baud"));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(tapped.sent, "V");
    EXPECT_EQ(toolBox().Label9->text(), QStringLiteral("Baud not found"));
    EXPECT_EQ(state().Baudrate, 9600);
    // The wait must last its full limit; the 50 ms allow for coarse timers.
    EXPECT_GE(elapsed, kBaudChangeTimeLimit * HalvoSerial::kTimeUnitMs - 50);
    EXPECT_LT(elapsed, 2 * kBaudChangeTimeLimit * HalvoSerial::kTimeUnitMs + 1500); // bounded, with room for a loaded machine
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST_F(EmulatedBaudChange, ACaptureOnThePortIsLeftUnharmed)
{
    start();
    MainControls &ui = h.app->main().controls();
    ui.StartIt->click();
    ASSERT_TRUE(captureArrives());

    press(QStringLiteral("57600  Baud"));
    // The tool box's control made no attempt to open the port that the capture holds.
    EXPECT_EQ(tapped.opens, 0);
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_EQ(h.messenger.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(h.messenger.messages()[0].text.contains(QStringLiteral("Com2")));
    EXPECT_TRUE(h.app->capture().isCapturing());
    // The buffer is emptied and filled once more, so the capture is really running and not just
    // marked as such.
    EXPECT_TRUE(captureArrives());
    ui.StartIt->click();
    EXPECT_EQ(h.messenger.messages().size(), 1u);
}
