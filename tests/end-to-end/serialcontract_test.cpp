// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatorprocess.h"
#include "link/qtserial.h"
#include "scriptedserial.h"
#include "windowsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace tracory;

namespace {

// A serial control talking to a unit: the scripted one, or the real
// QSerialPort one talking to the emulator over a pseudo-terminal.
struct Line
{
    std::unique_ptr<CurrentFolder> folder;
    std::unique_ptr<EmulatorProcess> emulator;
    std::unique_ptr<HalvoSerial> serial;
    bool waitsForReplies = false;
    int readTimeLimit = 2; // long enough for a block to come
};

using LineFactory = Line (*)();

Line scriptedLine()
{
    Line line;
    line.serial = std::make_unique<ScriptedSerial>(wellBehavedUnit());
    return line;
}

Line emulatorLine(bool paced)
{
    Line line;
    line.folder = std::make_unique<CurrentFolder>();
    std::vector<std::string> args{"--dir", line.folder->path().toStdString(), "--link", "COM2"};
    if (!paced)
        args.push_back("--no-pacing");
    line.emulator = std::make_unique<EmulatorProcess>(args);
    line.serial = std::make_unique<QtSerial>(line.folder->path());
    line.waitsForReplies = true;
    return line;
}

Line emulatedLine()
{
    return emulatorLine(false);
}

// Replies at the line's pace, as a real unit sends them.
Line pacedLine()
{
    Line line = emulatorLine(true);
    line.readTimeLimit = 5; // a block's line time is 269 ms at 9600 baud
    return line;
}

} // namespace

class SerialContract : public ::testing::TestWithParam<LineFactory>
{
protected:
    void SetUp() override
    {
        line = GetParam()();
        if (line.emulator) {
            ASSERT_TRUE(line.emulator->isReady());
        }
        serial().PortNumber = 2;
        serial().LineSpeed = 9600;
        serial().ReadTimeLimit = line.readTimeLimit;
        ASSERT_FALSE(serial().setPortOpen(true));
        serial().ClearInput();
    }
    HalvoSerial &serial() { return *line.serial; }
    Line line;
};

TEST_P(SerialContract, ARequestIsAnsweredInOrder)
{
    serial().ReadCount = 1;
    serial().SendText("S");
    EXPECT_EQ(serial().ReadText(), "S");
    serial().SendText(QByteArray(1, '\x00'));
    EXPECT_EQ(serial().ReadText(), QByteArray(1, '\x00')); // zero bytes are kept
    serial().SendText(QByteArray("\x0A\xFF", 2));
    EXPECT_EQ(serial().ReadText(), "\x0A");
    EXPECT_EQ(serial().ReadText(), "\xFF");
}

TEST_P(SerialContract, AReadReturnsAtMostReadCount)
{
    serial().ReadCount = 1;
    serial().SendText("G");
    EXPECT_EQ(serial().ReadText(), "R");
    serial().ReadCount = 258;
    serial().SendText("B");
    const QByteArray block = serial().ReadText();
    // 258 is 256 bytes and the closing CR LF. A byte left over from the answer to G would push
    // that ending out of the read, so the check below covers alignment too.
    EXPECT_EQ(block.size(), 258);
    EXPECT_TRUE(block.endsWith("\r\n"));
}

TEST_P(SerialContract, AReadWithNothingComingEndsAtTheTimeLimit)
{
    serial().ReadCount = 1;
    serial().ReadTimeLimit = 3;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(serial().ReadText().isEmpty());
    if (line.waitsForReplies) {
        EXPECT_GE(timer.elapsed(), 280);
        EXPECT_LT(timer.elapsed(), 10 * 300); // a loaded machine ends it late, never this late
    }
}

TEST_P(SerialContract, ClearInputDropsALateReply)
{
    serial().ReadCount = 1;
    serial().SendText("S");
    // The echo is in before the input is cleared, however late the unit is.
    if (auto *port = dynamic_cast<QtSerial *>(line.serial.get())) {
        const QDeadlineTimer limit(10000);
        while (port->bytesWaiting() == 0 && !limit.hasExpired())
            QThread::msleep(1);
        ASSERT_EQ(port->bytesWaiting(), 1);
    }
    serial().ClearInput();
    EXPECT_TRUE(serial().ReadText().isEmpty());
    serial().SendText("S");
    EXPECT_EQ(serial().ReadText(), "S");
}

TEST_P(SerialContract, AClosedPortNeitherSendsNorReads)
{
    ASSERT_FALSE(serial().setPortOpen(false));
    EXPECT_FALSE(serial().isPortOpen());
    serial().SendText("S");
    EXPECT_TRUE(serial().ReadText().isEmpty());
    EXPECT_FALSE(serial().linkFailure());
}

INSTANTIATE_TEST_SUITE_P(Lines, SerialContract, ::testing::Values(&scriptedLine, &emulatedLine, &pacedLine),
                         [](const ::testing::TestParamInfo<LineFactory> &info) {
                             return std::string(info.param == &scriptedLine ? "Scripted"
                                                : info.param == &emulatedLine ? "Emulated"
                                                                              : "Paced");
                         });

namespace {

// Lets the events through while a read waits, as the window does, and counts
// how often it is told.
struct EventWaiter final : LineWaiter
{
    void waiting() override
    {
        ++told;
        QCoreApplication::processEvents();
    }
    int told = 0;
};

// The most rounds a read may take, each of which waits once. A reader that
// sleeps through a reply's line time takes about ten for a block at 9600
// baud and two at 115200 on a quiet machine (bench/fetch_bench, BlockRead,
// has the figures). Load only lengthens a round, except that a unit that
// answers late has its last bytes taken as they come: at most one round for
// each run it sends them in, under a hundred for a block. A reader that
// woke every millisecond, or spun, would take hundreds or thousands.
constexpr int kMostRoundsOfARead = 150;

} // namespace

// A paced reply is slept through, not woken for run by run, and the waiter
// is told meanwhile (the read's end tells it at the latest: a block takes
// its line time to come, whatever the load); the port's own reading while
// the waiter runs loses no byte.
TEST(PacedLine, ABlockIsReadInAFewWaitsWhileTheWaiterIsTold)
{
    for (const int baud : {9600, 115200}) {
        SCOPED_TRACE(baud);
        CurrentFolder folder;
        EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--speed",
                                  std::to_string(baud)});
        ASSERT_TRUE(emulator.isReady());
        QtSerial serial(folder.path());
        serial.PortNumber = 2;
        serial.LineSpeed = baud;
        serial.ReadTimeLimit = 5;
        ASSERT_FALSE(serial.setPortOpen(true));
        EventWaiter waiter;
        serial.setWaiter(&waiter);
        serial.ReadCount = 1;
        serial.SendText("G");
        ASSERT_EQ(serial.ReadText(), "R");
        serial.ReadCount = 258;
        for (int block = 0; block < 4; ++block) {
            SCOPED_TRACE(block);
            serial.SendText("B");
            const int toldBefore = waiter.told;
            const QByteArray reply = serial.ReadText();
            ASSERT_EQ(reply.size(), 258);
            EXPECT_TRUE(reply.endsWith("\r\n"));
            EXPECT_GE(serial.waitsOfLastRead(), 1);
            EXPECT_LE(serial.waitsOfLastRead(), kMostRoundsOfARead);
            EXPECT_GE(waiter.told - toldBefore, 1);
        }
    }
}

// Nothing comes: the read waits out its time limit in a few long waits and
// does not poll the port, before any reply and after one that set the
// line's pace. A round waits up to 30 ms, longer on a busy machine; the
// bound allows rounds ten times shorter.
TEST(QtSerialPorts, ASilentLineIsWaitedOutInLongWaits)
{
    constexpr int kBaud = 115200;
    CurrentFolder folder;
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--speed", std::to_string(kBaud)});
    ASSERT_TRUE(emulator.isReady());
    QtSerial serial(folder.path());
    serial.PortNumber = 2;
    serial.LineSpeed = kBaud;
    serial.ReadTimeLimit = 3;
    ASSERT_FALSE(serial.setPortOpen(true));
    constexpr int kLimitMs = 3 * HalvoSerial::kTimeUnitMs;
    for (const bool afterAReply : {false, true}) {
        SCOPED_TRACE(afterAReply);
        if (afterAReply) {
            serial.ReadCount = 1;
            serial.SendText("G");
            ASSERT_EQ(serial.ReadText(), "R");
            serial.ReadCount = 258;
            serial.SendText("B");
            ASSERT_EQ(serial.ReadText().size(), 258);
        }
        EXPECT_TRUE(serial.ReadText().isEmpty());
        EXPECT_GE(serial.waitsOfLastRead(), 1);
        EXPECT_LE(serial.waitsOfLastRead(), kLimitMs / 3);
    }
}

TEST(QtSerialPorts, APortThatCannotBeOpenedNamesPortAndDevice)
{
    CurrentFolder folder;
    QtSerial serial(folder.path());
    serial.PortNumber = 1;
    // A COM1 link to nowhere: the device named is the link, not some other port.
    QFile::link(folder.file(QStringLiteral("no-such-device")), folder.file(QStringLiteral("COM1")));
    // The link exists but its target does not, and QFile::exists() is false for such a link, so
    // finding it takes more than that call.
    const MaybeFailure failure = serial.setPortOpen(true);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description.startsWith(QStringLiteral("Com1 (") + folder.file(QStringLiteral("COM1"))))
        << failure->description.toStdString();
    EXPECT_FALSE(serial.isPortOpen());
}

// Without an entry in the folder, port 2 falls back to /dev/ttyS1, one lower than its number. An
// empty file named COM2 is enough to change that, as only the path is looked up.
TEST(QtSerialPorts, PortsResolveToTheFolderFirst)
{
    CurrentFolder folder;
    EXPECT_EQ(portDevicePath(2, folder.path()), QStringLiteral("/dev/ttyS1"));
    folder.write(QStringLiteral("COM2"), "");
    EXPECT_EQ(portDevicePath(2, folder.path()), folder.file(QStringLiteral("COM2")));
    EXPECT_EQ(portDevicePath(1, folder.path()), QStringLiteral("/dev/ttyS0"));
}

TEST(QtSerialPorts, ANamedDeviceGoesBeforeTheFolderForItsPortAlone)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("COM1"), "");
    folder.write(QStringLiteral("COM2"), "");
    const QString device = folder.file(QStringLiteral("no-such-device"));
    const PortDevices named{{2, device}};
    // Port 2 has both a named device and a COM2 file, and the named one wins though nothing exists
    // at its path.
    EXPECT_EQ(portDevicePath(2, folder.path(), named), device);
    EXPECT_EQ(portDevicePath(1, folder.path(), named), folder.file(QStringLiteral("COM1")));
    EXPECT_EQ(portDevicePath(1, QStringLiteral("/no/such/folder"), named), QStringLiteral("/dev/ttyS0"));
    // The serial control opens, and names in its messages, the device named.
    QtSerial serial(folder.path(), named);
    serial.PortNumber = 2;
    EXPECT_EQ(serial.deviceOf(2), device);
    const MaybeFailure failure = serial.setPortOpen(true);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description.startsWith(QStringLiteral("Com2 (%1) cannot be opened").arg(device)))
        << failure->description.toStdString();
}
