// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/options/commandline.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windowsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// The built program, with no display to be had: an application object made
// on this environment cannot start, so whatever answers came before one.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    return environment;
}

struct ProgramRun
{
    int exitCode = -1;
    bool crashed = false;
    QString output;
    QString error;
};

ProgramRun runTracory(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(TRACORY_BINARY), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.error = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

struct BinaryCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    QString output; // how standard output starts; empty: nothing at all
    QString error;  // how standard error starts; empty: nothing at all
};

const BinaryCase kBinaryCases[] = {
    {"Help", {"--help"}, 0, "Usage: tracory [options]\n", {}},
    {"Version", {"--version"}, 0, "Tracory " TRACORY_EXPECTED_VERSION "\n", {}},
    {"UnknownOption", {"--colour", "red"}, 2, {}, "tracory: Unknown option 'colour'.\n"},
    {"MissingWorkDir", {"--workdir", "/no/such/folder"}, 2, {}, "tracory: the folder '/no/such/folder'"},
};

class TracoryBinary : public ::testing::TestWithParam<BinaryCase>
{
};

} // namespace

TEST_P(TracoryBinary, AnswersWithoutADisplay)
{
    const BinaryCase &c = GetParam();
    const ProgramRun run = runTracory(c.arguments);
    ASSERT_FALSE(run.crashed) << run.error.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.error.toStdString();
    EXPECT_TRUE(c.output.isEmpty() ? run.output.isEmpty() : run.output.startsWith(c.output))
        << run.output.toStdString();
    EXPECT_TRUE(c.error.isEmpty() ? run.error.isEmpty() : run.error.startsWith(c.error)) << run.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, TracoryBinary, ::testing::ValuesIn(kBinaryCases),
                         [](const ::testing::TestParamInfo<BinaryCase> &info) { return std::string(info.param.name); });

// Qt's -platform reaches the application object beside the program's own
// option, and start-up makes its files in the folder given, not where the
// program was started.
TEST(TracoryBinaryRuns, InTheWorkDirWithQtsOwnPlatformOption)
{
    QTemporaryDir launch;
    QTemporaryDir work;
    ASSERT_TRUE(launch.isValid() && work.isValid());
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.setWorkingDirectory(launch.path());
    process.start(QStringLiteral(TRACORY_BINARY),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--workdir"), work.path()});
    ASSERT_TRUE(process.waitForStarted());
    // The history is the last file a first start writes; the welcome then waits for the user.
    const bool started = QTest::qWaitFor(
        [&] { return QFile::exists(work.filePath(QStringLiteral("TracoryHistory.txt"))); }, 30000);
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    ASSERT_TRUE(started) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(running);
    for (const char *name : {"TracoryClear.txt", "TracorySettings.txt"})
        EXPECT_TRUE(QFile::exists(work.filePath(QLatin1String(name)))) << name;
    EXPECT_TRUE(QDir(launch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The emulated unit linked in another folder, the working folder with no
// COM2 link: --com2 alone leads the capture to it.
TEST(CommandLinePorts, ANamedDeviceIsCapturedFromWithoutALinkInTheFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    EmulatorProcess emulator({"--dir", elsewhere.path().toStdString(), "--link", "COM2", "--no-pacing"});
    ASSERT_TRUE(emulator.isReady());
    CurrentFolder work;
    work.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    ASSERT_FALSE(work.exists(QStringLiteral("COM2")));

    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "--com2 given" : "no --com2");
        QStringList arguments{QStringLiteral("tracory")};
        if (named)
            arguments << QStringLiteral("--com2") << QString::fromStdString(emulator.slavePath());
        const CommandLine line = parseCommandLine(arguments, work.path());
        ASSERT_TRUE(line.start);
        AppHarness h;
        h.ports = line.start->ports;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        ASSERT_EQ(h.app->state().ComPort, 2);
        h.app->capture().Start();
        h.app->capture().Timer1_Timer();
        h.app->capture().Stop();
        if (named) {
            EXPECT_TRUE(h.messenger.messages().empty());
            EXPECT_EQ(h.app->state().ChanData[0].size(), 2048);
        } else {
            // Without it Com2 is the platform's port, where no unit answers.
            EXPECT_FALSE(h.messenger.messages().empty());
        }
    }
}

// As the desktop's menu starts it, the built program works in a folder of its
// own in the home folder, made at the first start with the notes of the data
// folders copied in; nothing of it lands in the home folder itself.
TEST(TracoryBinaryRuns, FromTheMenuInItsOwnFolderInTheHome)
{
    QTemporaryDir home;
    QTemporaryDir data;
    QTemporaryDir launch;
    ASSERT_TRUE(home.isValid() && data.isValid() && launch.isValid());
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("tracory"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRACORY_NOTES_FILE), data.filePath(QStringLiteral("tracory/TracoryNotesDIR.TXT"))));
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), data.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(launch.path());
    process.start(QStringLiteral(TRACORY_BINARY),
                  {QStringLiteral("--own-folder"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(process.waitForStarted());
    const QDir own(home.filePath(QStringLiteral("Tracory")));
    const bool started =
        QTest::qWaitFor([&] { return QFile::exists(own.filePath(QStringLiteral("TracoryHistory.txt"))); }, 30000);
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    ASSERT_TRUE(started) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(running);
    for (const char *name : {"TracoryClear.txt", "TracorySettings.txt", "TracoryNotesDIR.TXT"})
        EXPECT_TRUE(own.exists(QLatin1String(name))) << name;
    QFile copied(own.filePath(QStringLiteral("TracoryNotesDIR.TXT")));
    QFile shipped(QStringLiteral(TRACORY_NOTES_FILE));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), shipped.readAll());
    EXPECT_TRUE(QDir(home.path()).entryList(QStringList{QStringLiteral("Tracory*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(launch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A file where the own folder goes: the program says why it cannot start (on
// standard error, and in a box that waits for the user) and touches nothing.
TEST(TracoryBinaryRuns, FromTheMenuRefusesAFileInTheWayOfItsFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile inTheWay(home.filePath(QStringLiteral("Tracory")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly) && inTheWay.write("mine\n") == 5);
    inTheWay.close();
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("HOME"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral(TRACORY_BINARY),
                  {QStringLiteral("--own-folder"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray error;
    const QByteArray expected = "tracory: '" + inTheWay.fileName().toLocal8Bit() + "' is in the way";
    const bool told = QTest::qWaitFor(
        [&] {
            error += process.readAllStandardError();
            return error.contains(expected);
        },
        30000);
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(told) << error.toStdString();
    ASSERT_TRUE(inTheWay.open(QIODevice::ReadOnly));
    EXPECT_EQ(inTheWay.readAll(), QByteArray("mine\n"));
    EXPECT_EQ(QDir(home.path()).entryList(QStringList{QStringLiteral("Tracory*")}, QDir::AllEntries),
              QStringList{QStringLiteral("Tracory")});
}

// With no home folder (HOME unset, as in a bare service environment) the program refuses to
// start from the menu, saying why, and makes no folder anywhere, not even in the root folder.
TEST(TracoryBinaryRuns, FromTheMenuWithoutAHomeIsRefused)
{
    QTemporaryDir launch;
    ASSERT_TRUE(launch.isValid());
    QProcessEnvironment environment = withoutDisplay();
    environment.remove(QStringLiteral("HOME"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(launch.path());
    process.start(QStringLiteral(TRACORY_BINARY),
                  {QStringLiteral("--own-folder"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    const bool ended = process.waitForFinished(30000);
    if (!ended)
        process.kill();
    process.waitForFinished();
    ASSERT_TRUE(ended);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .startsWith(QStringLiteral("tracory: --own-folder keeps the files in the folder Tracory of the "
                                               "home folder, and HOME names none")));
    EXPECT_TRUE(QDir(launch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}
