// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/capturefile.h"
#include "emulatorprocess.h"
#include "link/qtserial.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace tracory;

namespace {

// tracory-capture's exit codes that these tests meet.
constexpr int kToolDone = 0;
constexpr int kToolUsage = 2;
constexpr int kToolPortUnavailable = 3;

// The system's name for a process, as a port held by it is reported.
QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readLine()).trimmed() : QString();
}

QString heldBy(qint64 pid)
{
    return QStringLiteral("is in use by process %1 (%2)").arg(pid).arg(programOf(pid));
}

// This test program, holding a port.
QString heldByThisTest()
{
    return heldBy(QCoreApplication::applicationPid());
}

struct ToolRun
{
    std::optional<int> exitCode; // nothing when it did not end in time or crashed
    QString out;
    QString err;
};

// tracory-capture run to its end (bounded) in the folder.
ToolRun runCaptureTool(const QString &folder, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(TRACORY_CAPTURE_BINARY), arguments);
    ToolRun run;
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
    } else if (tool.exitStatus() == QProcess::NormalExit) {
        run.exitCode = tool.exitCode();
    }
    run.out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(tool.readAllStandardError());
    return run;
}

// Whether a line of what the tool said begins so.
bool toolSays(const ToolRun &run, const QString &start)
{
    const QStringList lines = run.err.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return line.startsWith(QStringLiteral("tracory-capture: ") + start); });
}

QStringList recordingsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.TRX")}, QDir::Files);
}

// The emulated unit, linked as COM2 in a folder of its own, and as COM1 in a
// second folder: three names of one device.
struct UnitNames
{
    UnitNames()
    {
        emulator = std::make_unique<EmulatorProcess>(
            std::vector<std::string>{"--dir", unitFolder.path().toStdString(), "--link", "COM2", "--no-pacing"});
        device = QString::fromStdString(emulator->slavePath());
        QFile::link(device, otherFolder.filePath(QStringLiteral("COM1")));
    }
    bool ready() const { return emulator->isReady(); }
    QString link() const { return unitFolder.filePath(QStringLiteral("COM2")); }
    QString otherLink() const { return otherFolder.filePath(QStringLiteral("COM1")); }

    QTemporaryDir unitFolder;
    QTemporaryDir otherFolder;
    std::unique_ptr<EmulatorProcess> emulator;
    QString device;
};

enum class Name { Link, Device, OtherLink };

// A serial control that reaches the unit by one of its names.
struct NamedPort
{
    NamedPort(const UnitNames &unit, Name name)
        : serial(name == Name::OtherLink ? unit.otherFolder.path() : unit.unitFolder.path(),
                 name == Name::Device ? PortDevices{{2, unit.device}} : PortDevices{})
    {
        serial.PortNumber = name == Name::OtherLink ? 1 : 2;
        path = name == Name::Link ? unit.link() : name == Name::Device ? unit.device : unit.otherLink();
    }
    // How a failure to open it names the device that is held.
    QString heldDevice(const UnitNames &unit) const
    {
        return path == unit.device ? QStringLiteral("it") : QStringLiteral("its device ") + unit.device;
    }
    bool answers()
    {
        serial.ReadCount = 1;
        serial.SendText("G");
        return serial.ReadText() == "R";
    }

    QtSerial serial;
    QString path;
};

} // namespace

// Whichever names reach one device, the first to open it holds it; the
// second is told who holds it, and gets it once the first lets it go.
TEST(PortLock, OneDeviceHasOneLockWhicheverNameReachesIt)
{
    const struct
    {
        const char *what;
        Name first;
        Name second;
    } cases[] = {
        {"the link, then the device", Name::Link, Name::Device},
        {"the device, then the link", Name::Device, Name::Link},
        {"two links in two folders", Name::Link, Name::OtherLink},
        {"one name twice", Name::Device, Name::Device},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UnitNames unit;
        ASSERT_TRUE(unit.ready());
        auto first = std::make_unique<NamedPort>(unit, c.first);
        NamedPort second(unit, c.second);
        ASSERT_FALSE(first->serial.setPortOpen(true));
        const MaybeFailure refused = second.serial.setPortOpen(true);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->description, QStringLiteral("Com%1 (%2) cannot be opened: %3 %4")
                                            .arg(second.serial.PortNumber)
                                            .arg(second.path, second.heldDevice(unit), heldByThisTest()));
        EXPECT_EQ(refused->number, FailureNumber::kPermissionDenied);
        EXPECT_FALSE(second.serial.isPortOpen());
        // The refusal took nothing from the one that holds it.
        EXPECT_TRUE(first->answers());
        first.reset();
        ASSERT_FALSE(second.serial.setPortOpen(true));
        EXPECT_TRUE(second.answers());
    }
}

// Across processes: tracory-capture meets a port that this program holds
// under another name, and ends before it sends anything, recording nothing.
TEST(PortLock, TheCaptureToolIsToldWhoHoldsThePort)
{
    const struct
    {
        const char *what;
        Name held;
        bool toolNamesTheDevice; // else it finds the unit by the COM2 link of its settings folder
    } cases[] = {
        {"held by its link, the tool given the device", Name::Link, true},
        {"held by the device, the tool finding the link", Name::Device, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UnitNames unit;
        ASSERT_TRUE(unit.ready());
        NamedPort holder(unit, c.held);
        ASSERT_FALSE(holder.serial.setPortOpen(true));
        QTemporaryDir toolFolder;
        QStringList arguments{QStringLiteral("--count"), QStringLiteral("1"), QStringLiteral("--settings-dir")};
        if (c.toolNamesTheDevice)
            arguments << toolFolder.path() << QStringLiteral("--port") << unit.device;
        else
            arguments << unit.unitFolder.path();
        const ToolRun run = runCaptureTool(toolFolder.path(), arguments);
        EXPECT_EQ(run.exitCode, kToolPortUnavailable);
        const QString told = c.toolNamesTheDevice
                                 ? QStringLiteral("Com2 (%1) cannot be opened: it ").arg(unit.device)
                                 : QStringLiteral("Com2 (%1) cannot be opened: its device %2 ").arg(unit.link(), unit.device);
        EXPECT_TRUE(toolSays(run, told + heldByThisTest()
                                      + QStringLiteral(". End that program, or name another port with --port.")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(recordingsIn(toolFolder.path()).isEmpty());
        EXPECT_TRUE(holder.answers());
    }
}

namespace {

// The real window in the unit's folder, where the emulator links COM2.
class WindowOnTheLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        emulator = std::make_unique<EmulatorProcess>(
            std::vector<std::string>{"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
        ASSERT_TRUE(emulator->isReady());
        device = QString::fromStdString(emulator->slavePath());
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    }
    CaptureControl &capture() { return h.app->capture(); }
    QPushButton &startIt() { return *h.app->main().controls().StartIt; }

    CurrentFolder folder;
    std::unique_ptr<EmulatorProcess> emulator;
    QString device;
    AppHarness h;
};

} // namespace

// The window records on its COM2 link; tracory-capture, given the device
// itself, is refused, and the window's recording goes on whole.
TEST_F(WindowOnTheLink, KeepsItsPortAndItsRecordingFromTheCaptureTool)
{
    capture().SaveMode_Click();
    startIt().click();
    ASSERT_TRUE(capture().isCapturing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture().recording().recordCount() >= 1; }, 10000));

    QTemporaryDir toolFolder;
    const ToolRun run = runCaptureTool(toolFolder.path(), {QStringLiteral("--count"), QStringLiteral("1"),
                                                           QStringLiteral("--settings-dir"), toolFolder.path(),
                                                           QStringLiteral("--port"), device});
    EXPECT_EQ(run.exitCode, kToolPortUnavailable);
    EXPECT_TRUE(toolSays(run, QStringLiteral("Com2 (%1) cannot be opened: it %2").arg(device, heldByThisTest())))
        << run.err.toStdString();
    EXPECT_TRUE(recordingsIn(toolFolder.path()).isEmpty());

    const qint64 before = capture().recording().recordCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture().recording().recordCount() >= before + 2; }, 10000));
    startIt().click();
    EXPECT_FALSE(capture().isCapturing());
    const QByteArray file = folder.read(recordingFileName(h.clock.now(), DisplayPathKind::Scope));
    EXPECT_GE(file.size(), 3 * 4098);
    EXPECT_EQ(file.size() % 4098, 0);
    EXPECT_TRUE(h.messenger.messages().empty());
}

// tracory-capture records from the device itself; Start in the window, on
// its link, says which process holds the port, and leaves the tool's
// recording alone.
TEST_F(WindowOnTheLink, IsToldWhichProcessHoldsThePortItsLinkReaches)
{
    QTemporaryDir toolFolder;
    QProcess tool;
    tool.setWorkingDirectory(toolFolder.path());
    tool.start(QStringLiteral(TRACORY_CAPTURE_BINARY), {QStringLiteral("--duration"), QStringLiteral("60"),
                                                       QStringLiteral("--settings-dir"), toolFolder.path(),
                                                       QStringLiteral("--port"), device});
    ASSERT_TRUE(tool.waitForStarted(10000));
    // It holds the port once its first record is in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList recordings = recordingsIn(toolFolder.path());
            return !recordings.isEmpty() && QFileInfo(toolFolder.filePath(recordings.first())).size() >= 4098;
        },
        20000));

    startIt().click();
    EXPECT_FALSE(capture().isCapturing());
    const auto messages = h.messenger.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Com2 (%1) cannot be opened: its device %2 %3. End that program, or "
                                               "choose another port in the Tool Box. Capturing has not started.")
                                    .arg(folder.file(QStringLiteral("COM2")), device, heldBy(tool.processId())));

    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    const QStringList recordings = recordingsIn(toolFolder.path());
    ASSERT_EQ(recordings.size(), 1);
    const qint64 size = QFileInfo(toolFolder.filePath(recordings.first())).size();
    EXPECT_GE(size, 4098);
    EXPECT_EQ(size % 4098, 0);
}

// --port ComN names port n, which a COMn link in the settings folder puts
// on a device as it does for Com1 and Com2; every message names that port.
TEST(CaptureToolPort, ComNNamesTheNthPort)
{
    UnitNames unit;
    ASSERT_TRUE(unit.ready());
    const struct
    {
        const char *port;
        const char *com3Target; // where COM3 in the settings folder leads; none: no COM3
        int exitCode;
        QString error; // what standard error says
    } cases[] = {
        {"Com3", "unit", kToolDone, QString()},
        {"com3", "nowhere", kToolPortUnavailable, QStringLiteral("Com3 ({settings}/COM3) cannot be opened")},
        {"COM3", "unit", kToolDone, QString()},
        {"Com0", nullptr, kToolUsage, QStringLiteral("--port Com0: the ports are Com1 to Com256")},
        {"Com257", nullptr, kToolUsage, QStringLiteral("--port Com257: the ports are Com1 to Com256")},
        // A file of that name is a device path.
        {"./Com3", nullptr, kToolPortUnavailable, QStringLiteral("Com2 ({cwd}/Com3) cannot be opened")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port);
        QTemporaryDir settings;
        QTemporaryDir cwd;
        if (c.com3Target) {
            const bool toTheUnit = QLatin1String(c.com3Target) == QLatin1String("unit");
            QFile::link(toTheUnit ? unit.device : settings.filePath(QStringLiteral("none")),
                        settings.filePath(QStringLiteral("COM3")));
        }
        QFile plain(cwd.filePath(QStringLiteral("Com3")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        const ToolRun run = runCaptureTool(cwd.path(), {QStringLiteral("--count"), QStringLiteral("1"),
                                                        QStringLiteral("--settings-dir"), settings.path(),
                                                        QStringLiteral("--port"), QString::fromLatin1(c.port)});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == kToolDone) {
            const QStringList recordings = recordingsIn(cwd.path());
            ASSERT_EQ(recordings.size(), 1);
            EXPECT_EQ(QFileInfo(cwd.filePath(recordings.first())).size(), 4098);
            EXPECT_EQ(run.out.trimmed(), cwd.filePath(recordings.first()));
        } else {
            QString expected = c.error;
            expected.replace(QStringLiteral("{settings}"), settings.path()).replace(QStringLiteral("{cwd}"), cwd.path());
            EXPECT_TRUE(toolSays(run, expected)) << run.err.toStdString();
            EXPECT_TRUE(recordingsIn(cwd.path()).isEmpty());
        }
    }
}
