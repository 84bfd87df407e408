/*
 * Holds two serial controls to the same behaviour: the SerialContract tests run once against a
 * scripted unit and once with the real control talking to an emulated one. The parameter is a
 * factory function, so SetUp builds a fresh line for each test, which then talks to it through
 * HalvoSerial. The QtSerialPorts tests stand apart and check how a port number becomes a device
 * path and what a failed opening reports.
 */
#include "emulatorprocess.h"
#include "link/qtserial.h"
#include "scriptedserial.h"
#include "windowsupport.h"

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
    // Members are destroyed from the bottom up: the serial control goes before the emulator, and
    // the folder with the link goes last. A scripted line leaves folder and emulator null.
    std::unique_ptr<CurrentFolder> folder;
    std::unique_ptr<EmulatorProcess> emulator;
    std::unique_ptr<HalvoSerial> serial;
    // Set where replies take real time to arrive; only then do tests sleep or check elapsed time.
    bool waitsForReplies = false;
};

using LineFactory = Line (*)();

Line scriptedLine()
{
    Line line;
    line.serial = std::make_unique<ScriptedSerial>(wellBehavedUnit());
    return line;
}

Line emulatedLine()
{
    Line line;
    line.folder = std::make_unique<CurrentFolder>();
    // The folder has to exist first, as both sides are given its path: the emulator makes its COM2
    // link there and QtSerial looks there for port 2.
    line.emulator = std::make_unique<EmulatorProcess>(std::vector<std::string>{
        "--dir", line.folder->path().toStdString(), "--link", "COM2", "--no-pacing"});
    line.serial = std::make_unique<QtSerial>(line.folder->path());
    line.waitsForReplies = true;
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
        serial().ReadTimeLimit = 2;
        // setPortOpen() returns a failure if there is one, so false means the port opened.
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
        // The bounds fit a limit counted in tenths of a second: 3 is 300 ms, with 20 ms allowed
        // below it.
        EXPECT_GE(timer.elapsed(), 280);
        EXPECT_LT(timer.elapsed(), 1500);
    }
}

TEST_P(SerialContract, ClearInputDropsALateReply)
{
    serial().ReadCount = 1;
    serial().SendText("S");
    // Without the wait the echo could arrive after ClearInput() and turn up in the read that must
    // be empty.
    if (line.waitsForReplies)
        QThread::msleep(200); // the echo has come by now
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

INSTANTIATE_TEST_SUITE_P(Lines, SerialContract, ::testing::Values(&scriptedLine, &emulatedLine),
                         [](const ::testing::TestParamInfo<LineFactory> &info) {
                             return std::string(info.param == &scriptedLine ? "Scripted" : "Emulated");
                         });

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
