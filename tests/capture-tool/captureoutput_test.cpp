// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"
#include "core/files/recordingnote.h"
#include "coresupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::array<std::uint8_t, 4> kDefaultPots{127, 192, 127, 192};
constexpr int kRecord = 4098;

QByteArray scopeRecords(int count, int first = 0)
{
    QByteArray records;
    for (int i = first; i < first + count; ++i)
        records += expectedRecord(unitSettings(0, kDefaultPots, 0), std::uint64_t(i));
    return records;
}

// What a file system node is, as ls -l shows it: 'f' a file, 'd' a folder, 'p' a pipe, 's' a
// socket, 'l' a link, '-' nothing.
char nodeType(const QString &path)
{
    struct stat node = {};
    if (::lstat(QFile::encodeName(path).constData(), &node) != 0)
        return '-';
    if (S_ISREG(node.st_mode))
        return 'f';
    if (S_ISDIR(node.st_mode))
        return 'd';
    if (S_ISFIFO(node.st_mode))
        return 'p';
    if (S_ISSOCK(node.st_mode))
        return 's';
    return S_ISLNK(node.st_mode) ? 'l' : '?';
}

bool makeSocket(const QString &path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (socket < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(socket); // the socket file stays
    return bound;
}

ToolRun exportFile(const QString &folder, const QString &input, const QString &output)
{
    return runProgram(QStringLiteral(TRACORY_EXPORT_PATH), folder, {input, "-o", output});
}

} // namespace

// A recording named with -o carries its kind as its first letter, which tracory-export reads:
// a name without it gets it put before it, and that is the file made, told and printed. The
// printed path then exports.
TEST(CaptureToolOutput, ARecordingNamedWithoutItsKindGetsItsLetterAndExports)
{
    const struct
    {
        const char *name;
        QStringList options;
        QString made;     // the recording made, relative to the folder
        bool told;        // the new name is said on standard error
    } cases[] = {
        {"ScopeRun", {"-o", "bench1.TRX"}, QStringLiteral("Sbench1.TRX"), true},
        {"DigitalRun", {"--path", "digital", "-o", "sig.TRX"}, QStringLiteral("Dsig.TRX"), true},
        {"SpectrumRunIsAnS", {"--path", "spectrum", "-o", "fft.trx"}, QStringLiteral("Sfft.trx"), true},
        {"TheLetterInAnyCase", {"-o", "sbench.TRX"}, QStringLiteral("sbench.TRX"), false},
        {"AnotherKindsLetter", {"--path", "digital", "-o", "Sx.TRX"}, QStringLiteral("DSx.TRX"), true},
        {"InAFolder", {"-o", "sub/b.TRX"}, QStringLiteral("sub/Sb.TRX"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitFolder folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        ASSERT_TRUE(folder.startUnit());
        const ToolRun run = runTool(folder.path(), QStringList{"--count", "2"} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), folder.file(c.made));
        EXPECT_EQ(QFileInfo(folder.file(c.made)).size(), 2 * kRecord);
        EXPECT_EQ(run.err.contains(QStringLiteral(" is recorded as ") + QFileInfo(c.made).fileName()), c.told)
            << run.err.toStdString();
        const ToolRun exported = exportFile(folder.path(), run.out.trimmed(), QStringLiteral("out.csv"));
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        EXPECT_GT(QFileInfo(folder.file(QStringLiteral("out.csv"))).size(), 0);
    }
}

// --force replaces the file of the kind's name, not the one named without the letter.
// The recording's note says how it was made, --rate too; an export straight
// from the run takes the rate, and leaves no note of the recording it came from.
TEST(CaptureToolOutput, TheNoteBesideTheRecordingHoldsTheRunsRateAndFrontEnd)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit());
    const ToolRun run = runTool(folder.path(), {"--count", "2", "--rate", "250000", "--gain1", "x2", "--coupling2", "DC",
                                                "-o", "Srate.TRX"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const tracory::NoteReading reading = tracory::readNoteOf(folder.file(QStringLiteral("Srate.TRX")), false, 2);
    ASSERT_TRUE(reading.note) << reading.ignored.toStdString();
    const tracory::RecordingNote &note = *reading.note;
    EXPECT_EQ(note.program, QStringLiteral("tracory-capture"));
    EXPECT_EQ(note.records, 2);
    ASSERT_EQ(note.entries.size(), 1u);
    EXPECT_EQ(note.entries[0].rateHz, 250000);
    EXPECT_TRUE(note.entries[0].rateGiven);
    EXPECT_EQ(note.entries[0].channels[0].gainPot, 85);
    EXPECT_EQ(note.entries[0].channels[0].voltsPerCount, 0.01953125);
    EXPECT_TRUE(note.entries[0].channels[1].dcCoupled);

    const ToolRun csv = runTool(folder.path(), {"--count", "1", "--rate", "250000", "-o", "r.csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const QList<QByteArray> lines = folder.read(QStringLiteral("r.csv")).split('\n');
    EXPECT_EQ(lines[0], "record,sample,time_s,ch1,ch2,ch1_V,ch2_V");
    EXPECT_TRUE(lines[2].startsWith("1,2,0.000004,")) << lines[2].toStdString();
    EXPECT_TRUE(csv.err.contains(QStringLiteral("tracory-capture: rate 250000 Hz from --rate\n")))
        << csv.err.toStdString();
    EXPECT_TRUE(csv.err.contains(QStringLiteral("tracory-capture: volts from the recording's note\n")))
        << csv.err.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.note")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Srate.TRX.note")});

    const ToolRun refused = runTool(folder.path(), {"--count", "1", "--rate", "fast"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--rate takes a whole number of Hz from 1 up, not 'fast'")))
        << refused.err.toStdString();
}

TEST(CaptureToolOutput, ForceReplacesTheFileOfTheKindsName)
{
    UnitFolder folder;
    folder.write(QStringLiteral("bench1.TRX"), "other");
    folder.write(QStringLiteral("Sbench1.TRX"), "mine");
    folder.write(QStringLiteral("Sbench1.TRX.note"), "the old file's note");
    ASSERT_TRUE(folder.startUnit());
    const ToolRun run = runTool(folder.path(), {"--count", "1", "-o", "bench1.TRX", "--force"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), folder.file(QStringLiteral("Sbench1.TRX")));
    EXPECT_EQ(folder.read(QStringLiteral("Sbench1.TRX")), scopeRecords(1));
    EXPECT_EQ(folder.read(QStringLiteral("bench1.TRX")), "other");
    // The note of the old file went with it: the one there now is the new recording's.
    const tracory::NoteReading note = tracory::readNoteOf(folder.file(QStringLiteral("Sbench1.TRX")), false, 1);
    ASSERT_TRUE(note.note) << note.ignored.toStdString();
    EXPECT_EQ(note.note->records, 1);
}

// With --force an existing output goes only once the first whole capture is in hand: a unit
// that never answers "R", hangs up at once or before its first capture is whole, or is silent
// leaves it as it was (and no scratch behind); one that gives a capture replaces it. Through a
// link, the file it points to is replaced and the link stays.
struct ForceCase
{
    const char *name;
    std::vector<std::string> unit;
    QStringList options;
    bool throughALink; // -o names a link to the old file
    int exitCode;
    int recordsAfter;  // 0: the old file is as it was
};

void PrintTo(const ForceCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptureToolForce : public ::testing::TestWithParam<ForceCase>
{
};

TEST_P(CaptureToolForce, ReplacesTheOldFileOnlyOnceARecordIsInHand)
{
    const ForceCase &c = GetParam();
    UnitFolder folder;
    const bool csv = c.options.contains(QStringLiteral("Sp.csv"));
    const QString old = csv ? QStringLiteral("Sp.csv") : c.throughALink ? QStringLiteral("Sold.TRX") : QStringLiteral("Sp.TRX");
    folder.write(old, "mine");
    if (c.throughALink) {
        ASSERT_TRUE(QFile::link(old, folder.file(QStringLiteral("Sp.TRX"))));
    }
    ASSERT_TRUE(folder.startUnit(c.unit));
    const ToolRun run = runTool(folder.path(), QStringList{"--force"} + c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.recordsAfter == 0) {
        EXPECT_EQ(folder.read(old), "mine");
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    } else {
        EXPECT_EQ(folder.read(old), scopeRecords(c.recordsAfter));
        EXPECT_EQ(run.out.trimmed(), folder.file(csv ? old : QStringLiteral("Sp.TRX")));
    }
    if (c.throughALink) {
        EXPECT_EQ(nodeType(folder.file(QStringLiteral("Sp.TRX"))), 'l');
    }
    EXPECT_EQ(folder.scratchFolders(), QStringList{});
    EXPECT_EQ(folder.recordings().size(), c.throughALink ? 2 : csv ? 0 : 1) << folder.recordings().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureToolForce,
    ::testing::Values(
        ForceCase{"NoReady", {"--no-ready"}, {"--count", "3", "--retries", "1", "-o", "Sp.TRX"}, false, 6, 0},
        ForceCase{"HangUpAtOnce", {"--hang-up-after", "0"}, {"--count", "3", "-o", "Sp.TRX"}, false, 5, 0},
        ForceCase{"HangUpInTheFirstCapture", {"--hang-up-after", "8"}, {"--count", "3", "-o", "Sp.TRX"}, false, 5, 0},
        ForceCase{"SilentUnit", {"--silent"}, {"--count", "3", "-o", "Sp.TRX"}, false, 4, 0},
        ForceCase{"HangUpAfterTheFirstCapture", {"--hang-up-after", "20"}, {"--count", "3", "-o", "Sp.TRX"}, false, 5,
                  1},
        ForceCase{"ThroughALinkNoReady", {"--no-ready"}, {"--count", "3", "--retries", "0", "-o", "Sp.TRX"}, true, 6, 0},
        ForceCase{"ThroughALink", {}, {"--count", "2", "-o", "Sp.TRX"}, true, 0, 2},
        ForceCase{"AnExportNoReady", {"--no-ready"}, {"--count", "3", "--retries", "0", "-o", "Sp.csv"}, false, 6, 0}),
    [](const ::testing::TestParamInfo<ForceCase> &info) { return std::string(info.param.name); });

// An output that exists and is no file (a pipe, a socket, a folder, or a link to one) is never
// replaced, not even with --force: exit code 7 before the port is touched (there is no unit
// here, which would end the run with 3), and the thing stays what it was.
TEST(CaptureToolOutput, AnOutputThatIsNoFileIsNeverReplaced)
{
    const struct
    {
        const char *name;
        QString output;
        std::function<bool(const QString &)> make;
        char type;
    } cases[] = {
        {"APipeForAnExport", QStringLiteral("p.csv"),
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, 'p'},
        {"APipeForARecording", QStringLiteral("Sp.TRX"),
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, 'p'},
        {"ASocket", QStringLiteral("Ss.TRX"), makeSocket, 's'},
        {"AFolder", QStringLiteral("Sd.TRX"), [](const QString &path) { return QDir().mkdir(path); }, 'd'},
        {"ALinkToAPipe", QStringLiteral("Sl.TRX"),
         [](const QString &path) {
             const QString pipe = path + QStringLiteral(".pipe");
             return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QFile::link(pipe, path);
         },
         'l'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitFolder folder;
        ASSERT_TRUE(c.make(folder.file(c.output)));
        const ToolRun run = runTool(folder.path(), {"--count", "1", "--force", "-o", c.output});
        EXPECT_EQ(run.exitCode, 7) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(folder.file(c.output) + QStringLiteral(" is no file that a recording or export can "
                                                                              "replace")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(nodeType(folder.file(c.output)), c.type);
        EXPECT_EQ(folder.scratchFolders(), QStringList{});
    }
}

// The export in a full disk (a file-size limit plays it): the captures are kept as a recording
// beside the output under the program's name, which standard error names and standard output
// prints; no path of a file that is not there is printed, and the kept recording exports once
// there is room.
TEST(CaptureToolOutput, AFailedExportKeepsTheCapturesAsARecording)
{
    UnitFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("small")));
    ASSERT_TRUE(folder.startUnit());
    ToolRun run;
    {
        // Room for the 20 records, not for their CSV.
        const tracory::FileSizeLimit limit(100 * 1024);
        ASSERT_TRUE(limit.active());
        run = runTool(folder.path(), {"--count", "20", "-o", "small/r2.csv"});
    }
    EXPECT_EQ(run.exitCode, 8) << run.err.toStdString();
    const QString kept = run.out.trimmed();
    EXPECT_TRUE(kept.startsWith(folder.file(QStringLiteral("small/S")))) << kept.toStdString();
    EXPECT_TRUE(kept.endsWith(QStringLiteral("B.TRX"))) << kept.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write ") + folder.file(QStringLiteral("small/r2.csv"))))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The captures are kept as the recording ") + kept)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("r2.csv (kept)"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("small/r2.csv"))));
    QFile recording(kept);
    ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
    EXPECT_EQ(recording.readAll(), scopeRecords(20));
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("small")))
                    .entryList({QStringLiteral(".tracory-capture-*")}, QDir::Dirs | QDir::Hidden)
                    .isEmpty());

    const ToolRun exported = exportFile(folder.path(), kept, QStringLiteral("small/r2.csv"));
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
}

// Standard output that cannot be written (a full device) ends the run with its own code,
// saying so; the recording stays, and standard error names it.
TEST(CaptureToolOutput, StandardOutputThatCannotBeWrittenFails)
{
    const struct
    {
        const char *name;
        QStringList options;
        bool needsUnit;
    } cases[] = {
        {"ThePathOfARecording", {"--count", "1", "-o", "Sone.TRX"}, true},
        {"Help", {"--help"}, false},
        {"TheVersion", {"--version"}, false},
    };
    ASSERT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitFolder folder;
        if (c.needsUnit) {
            ASSERT_TRUE(folder.startUnit());
        }
        const ToolRun run = runToolInto(folder.path(), c.options, QStringLiteral("/dev/full"));
        EXPECT_EQ(run.exitCode, 9) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("standard output"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("No space left on device"))) << run.err.toStdString();
        if (c.needsUnit) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("1 whole record in ") + folder.file(QStringLiteral("Sone.TRX"))))
                << run.err.toStdString();
            EXPECT_EQ(folder.read(QStringLiteral("Sone.TRX")), scopeRecords(1));
        }
    }
}

// A run that was killed leaves its recording in the hidden scratch folder beside its output;
// the next run in that folder moves it out under its own name, cut to its whole records, says
// so, and removes the folder.
TEST(CaptureToolOutput, ARunThatWasKilledLeavesItsRecordingToTheNext)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit());
    QProcess killed;
    killed.setWorkingDirectory(folder.path());
    killed.start(QStringLiteral(TRACORY_CAPTURE_PATH), {"-o", "k.csv"});
    ASSERT_TRUE(killed.waitForStarted(10000));
    // Until two records are in its scratch folder.
    QString recording;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && killed.state() == QProcess::Running) {
        const QStringList scratch = folder.scratchFolders();
        const QStringList inside = scratch.isEmpty() ? QStringList()
                                                     : QDir(folder.file(scratch[0])).entryList({QStringLiteral("*.TRX")});
        if (!inside.isEmpty() && QFileInfo(folder.file(scratch[0] + QLatin1Char('/') + inside[0])).size() >= 2 * kRecord) {
            recording = inside[0];
            break;
        }
        QThread::msleep(5);
    }
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_FALSE(recording.isEmpty()) << killed.readAllStandardError().toStdString();
    const QString left = folder.file(folder.scratchFolders().value(0));

    const ToolRun next = runTool(folder.path(), {"--count", "1", "-o", "k2.csv"});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    const QString moved = folder.file(recording);
    EXPECT_TRUE(next.err.contains(QStringLiteral("a run that did not end left ")));
    EXPECT_TRUE(next.err.contains(QStringLiteral(" in %1/%2; it is now %3").arg(left, recording, moved)))
        << next.err.toStdString();
    const QByteArray bytes = folder.read(recording);
    EXPECT_GE(bytes.size(), 2 * kRecord);
    EXPECT_EQ(bytes.size() % kRecord, 0);
    EXPECT_EQ(bytes, scopeRecords(int(bytes.size() / kRecord)));
    // Its note came out with it, still without a count: the killed run never closed it.
    const tracory::NoteReading note = tracory::readNoteOf(moved, false, bytes.size() / kRecord);
    ASSERT_TRUE(note.note) << note.ignored.toStdString();
    EXPECT_FALSE(note.note->records);
    EXPECT_EQ(folder.scratchFolders(), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("k2.csv"))));
}

// The scratch folder of a run that is still going is its own: a second run in the same folder
// (on another unit) leaves it alone.
TEST(CaptureToolOutput, TheScratchFolderOfALiveRunIsLeftAlone)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit());
    EmulatorProcess other({"--dir", folder.path().toStdString(), "--link", "COM1", "--speed", "115200"});
    ASSERT_TRUE(other.isReady());
    QProcess live;
    live.setWorkingDirectory(folder.path());
    live.start(QStringLiteral(TRACORY_CAPTURE_PATH), {"--port", "Com1", "--speed", "115200", "-o", "live.csv"});
    ASSERT_TRUE(live.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    QString scratchRecording;
    while (waited.elapsed() < 30000 && live.state() == QProcess::Running && scratchRecording.isEmpty()) {
        const QStringList scratch = folder.scratchFolders();
        if (!scratch.isEmpty()) {
            const QStringList inside = QDir(folder.file(scratch[0])).entryList({QStringLiteral("*.TRX")});
            if (!inside.isEmpty() && QFileInfo(folder.file(scratch[0] + QLatin1Char('/') + inside[0])).size() >= kRecord)
                scratchRecording = folder.file(scratch[0] + QLatin1Char('/') + inside[0]);
        }
        QThread::msleep(5);
    }
    ASSERT_FALSE(scratchRecording.isEmpty()) << live.readAllStandardError().toStdString();

    const ToolRun second = runTool(folder.path(), {"--port", "Com2", "--count", "1", "-o", "second.csv"});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains(QStringLiteral("did not end"))) << second.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(scratchRecording));

    ::kill(pid_t(live.processId()), SIGINT);
    ASSERT_TRUE(live.waitForFinished(20000));
    EXPECT_EQ(live.exitCode(), 0) << live.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("live.csv"))));
    EXPECT_EQ(folder.scratchFolders(), QStringList{});
}

// Messages name the cause: a read-only file system is reported as that, not as a permission
// that is missing. The file system is a read-only mount in a namespace of the tool's own.
TEST(CaptureToolOutput, AReadOnlyFileSystemIsToldAsSuch)
{
    const struct
    {
        const char *name;
        const char *output;
        const char *file; // as the message names it
    } cases[] = {
        {"ARecording", "Sx.TRX", "The recording file Sx.TRX cannot be created in"},
        {"AnExport", "x.csv", "The recording file S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitFolder folder;
        const QString mount = folder.file(QStringLiteral("ro"));
        ASSERT_TRUE(QDir().mkdir(mount));
        const QString script = QStringLiteral(
            "mount -t tmpfs -o ro none \"$1\" || exit 99; shift; exec \"$@\"");
        const ToolRun run = runProgram(
            QStringLiteral("unshare"), folder.path(),
            {"-rm", "sh", "-c", script, "sh", mount, QStringLiteral(TRACORY_CAPTURE_PATH), "--count", "1", "-o",
             mount + QLatin1Char('/') + QLatin1String(c.output)});
        if (run.exitCode == 99 || (run.exitCode == 1 && run.err.startsWith(QStringLiteral("unshare"))))
            GTEST_SKIP() << "no mount namespace here: " << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 7) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.file))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral(": Read-only file system. Capturing has not started.")))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Permission denied"))) << run.err.toStdString();
    }
}

// A name whose bytes are no UTF-8 would reach the program with them replaced, and name another
// file: it is refused, saying why, and nothing is made.
TEST(CaptureToolOutput, ANameThatIsNoUtf8IsRefusedAsSuch)
{
    const struct
    {
        const char *name;
        const char *arguments; // for printf, in sh
        const char *shown;
    } cases[] = {
        {"AnOutput", "-o \"$(printf 'S\\377.TRX')\"", "'S\\xff.TRX' is not valid UTF-8"},
        {"ASettingsFolder", "--settings-dir \"$(printf '\\377')\"", "'\\xff' is not valid UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitFolder folder;
        const ToolRun run = runProgram(QStringLiteral("sh"), folder.path(),
                                       {"-c", QStringLiteral("exec \"$0\" --count 1 ") + QLatin1String(c.arguments),
                                        QStringLiteral(TRACORY_CAPTURE_PATH)});
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.shown))) << run.err.toStdString();
        EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}
