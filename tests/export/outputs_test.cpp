// SPDX-License-Identifier: GPL-3.0-or-later
// What tracory-export does to the place it writes: what is there before, a
// link, a file that appears while the export runs, a second export of the
// same output. Each case runs the built tool and looks at the folder after.
#include "exporttools.h"
#include "recordings.h"

#include "core/export/stagedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tracory;

namespace {

const QString &kDigital = kDigitalRecording;
const QString &kScope = kScopeRecording;

// Every entry of the folder and its subfolders that is a temporary of ours.
QStringList temporariesIn(const QString &folder)
{
    QStringList found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().contains(QLatin1String(kTemporaryMark)))
            found.append(entry.fileName());
        if (entry.isDir() && !entry.isSymLink())
            found += temporariesIn(entry.filePath());
    }
    return found;
}

mode_t typeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays
    return bound;
}

// A character device like /dev/null, made in the test's folder: only root may.
bool makeDevice(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeLink(const QString &target, const QString &path)
{
    return QFile::link(target, path);
}

} // namespace

// A pipe, a socket or a device where the output should go is never replaced
// by a file nor written into, --force or not, and for every format alike;
// nor is one that a symbolic link leads to.
TEST(ExportOutputs, ANonRegularOutputIsNeverReplaced)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "FIFOs, sockets and device nodes are POSIX files";
    const struct
    {
        const char *what;
        const char *output;
        bool force;
        std::function<bool(const CurrentFolder &)> make; // false: cannot be made here
        mode_t type;                                     // of the output afterwards
        const char *message;
    } cases[] = {
        {"a pipe, forced, CSV", "out.csv", true, [](const CurrentFolder &f) { return makePipe(f.file("out.csv")); },
         S_IFIFO, "tracory-export: out.csv is not a regular file (a pipe, a device or a socket) and is never replaced"},
        {"a pipe, not forced, CSV", "out.csv", false,
         [](const CurrentFolder &f) { return makePipe(f.file("out.csv")); }, S_IFIFO,
         "tracory-export: out.csv is not a regular file (a pipe, a device or a socket) and is never replaced"},
        {"a pipe, forced, sigrok session", "out.sr", true,
         [](const CurrentFolder &f) { return makePipe(f.file("out.sr")); }, S_IFIFO,
         "tracory-export: out.sr is not a regular file (a pipe, a device or a socket) and is never replaced"},
        {"a socket, forced, WAV", "out.wav", true,
         [](const CurrentFolder &f) { return makeSocket(f.file("out.wav")); }, S_IFSOCK,
         "tracory-export: out.wav is not a regular file (a pipe, a device or a socket) and is never replaced"},
        {"a device, forced, VCD", "out.vcd", true,
         [](const CurrentFolder &f) { return makeDevice(f.file("out.vcd")); }, S_IFCHR,
         "tracory-export: out.vcd is not a regular file (a pipe, a device or a socket) and is never replaced"},
        {"a link to a pipe, forced, PNG", "out.png", true,
         [](const CurrentFolder &f) { return makePipe(f.file("pipe")) && makeLink("pipe", f.file("out.png")); },
         S_IFLNK,
         "tracory-export: out.png leads to pipe, which is not a regular file (a pipe, a device or a socket) and is "
         "never replaced"},
        {"a link to a device, forced, sigrok session", "out.sr", true,
         [](const CurrentFolder &f) { return makeDevice(f.file("null")) && makeLink("null", f.file("out.sr")); },
         S_IFLNK,
         "tracory-export: out.sr leads to null, which is not a regular file (a pipe, a device or a socket) and is "
         "never replaced"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder folder;
        writeTwoRecordings(folder);
        if (!c.make(folder)) {
            std::printf("[ SKIPPED  ] %s: cannot be made here (devices need root)\n", c.what);
            continue;
        }
        QStringList arguments{QString::fromLatin1(c.output) == "out.wav" ? kScope : kDigital, "-o", c.output,
                              "--record", "1"};
        if (c.force)
            arguments << "--force";
        const ToolRun run = runTool(QStringLiteral("tracory-export"), arguments, folder.path());
        EXPECT_EQ(run.exitCode, 7) << run.err.toStdString();
        EXPECT_TRUE(run.err.split('\n').contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("--force replaces")) << "force would not help";
        EXPECT_EQ(typeOf(folder.file(c.output)), c.type);
        if (c.type == S_IFLNK) {
            const QString target = QFileInfo(folder.file(c.output)).symLinkTarget();
            EXPECT_NE(typeOf(target), mode_t(S_IFREG));
            EXPECT_NE(typeOf(target), mode_t(0));
        }
        EXPECT_TRUE(temporariesIn(folder.path()).isEmpty()) << temporariesIn(folder.path()).join(' ').toStdString();
    }
}

// --force through a symbolic link writes the file the link leads to, for
// every format: the link stays as it was, the file it names is replaced
// whole (in its own folder, keeping its permissions) by what a plain export
// writes, and no temporary is left in either folder. A link to a file not
// there yet makes it.
TEST(ExportOutputs, ForceWritesThroughALinkToItsTarget)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "POSIX symbolic links; Windows' own need a privilege a user rarely has";
    const struct
    {
        const char *extension;
        bool existing;
    } cases[] = {{"csv", true}, {"vcd", true}, {"sr", true}, {"wav", true}, {"png", true}, {"csv", false}};
    for (const auto &c : cases) {
        const QString extension = QString::fromLatin1(c.extension);
        SCOPED_TRACE(extension.toStdString() + (c.existing ? "" : ", a link to no file yet"));
        CurrentFolder folder;
        writeTwoRecordings(folder);
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("real")));
        const QString target = QStringLiteral("real/target.") + extension;
        if (c.existing) {
            folder.write(target, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(folder.file(target)).constData(), 0640), 0);
        }
        const QString link = QStringLiteral("out.") + extension;
        ASSERT_TRUE(makeLink(target, folder.file(link)));
        const QString input = extension == "wav" ? kScope : kDigital;

        const ToolRun plain = runTool(QStringLiteral("tracory-export"),
                                      {input, "-o", "plain." + extension, "--record", "1"}, folder.path());
        ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
        const ToolRun run = runTool(QStringLiteral("tracory-export"), {input, "-o", link, "--record", "1", "--force"},
                                    folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.errBeyondUnits().isEmpty()) << run.err.toStdString();

        EXPECT_EQ(typeOf(folder.file(link)), mode_t(S_IFLNK));
        EXPECT_EQ(QFile::symLinkTarget(folder.file(link)), folder.file(target));
        EXPECT_EQ(typeOf(folder.file(target)), mode_t(S_IFREG));
        const QByteArray written = folder.read(target);
        const QByteArray expected = folder.read("plain." + extension);
        if (extension == "sr") {
            // The archive's entries carry the time they were made: the same size, a zip.
            EXPECT_EQ(written.size(), expected.size());
            EXPECT_TRUE(written.startsWith("PK\x03\x04"));
        } else {
            EXPECT_TRUE(written == expected) << written.left(40).toStdString();
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.file(target)).constData(), &info), 0);
        if (c.existing) {
            EXPECT_EQ(info.st_mode & 0777, 0640u);
        }
        EXPECT_TRUE(temporariesIn(folder.path()).isEmpty()) << temporariesIn(folder.path()).join(' ').toStdString();
    }
}

// A file that appears at the output while the export is written (planted by
// the tool's test hook once the temporary is whole, just before it would go
// into place) is kept without --force: exit 7, the temporary removed, and
// of a series of pictures none put in place. With --force it is replaced.
TEST(ExportOutputs, AnOutputThatAppearsWhileItIsWrittenIsKept)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "the test hook runs a POSIX shell command between the steps";
    const struct
    {
        const char *what;
        QStringList arguments;
        const char *planted;  // the file the hook makes
        QStringList absent;   // the outputs not left behind
        bool force;
    } cases[] = {
        {"CSV", {kDigital, "-o", "s.csv"}, "s.csv", {}, false},
        {"a sigrok session", {kDigital, "-o", "s.sr"}, "s.sr", {}, false},
        {"WAV", {kScope, "-o", "s.wav"}, "s.wav", {}, false},
        {"the second of a series of pictures", {kDigital, "-o", "shot.png"}, "shot-2.png", {"shot-1.png"}, false},
        {"CSV, forced", {kDigital, "-o", "s.csv", "--force"}, "s.csv", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder folder;
        writeTwoRecordings(folder);
        ToolSetting setting;
        setting.folder = folder.path();
        setting.environment = {QStringLiteral("TRACORY_EXPORT_TEST_HOOK=echo precious > ") + c.planted};
        const ToolRun run = runTool(QStringLiteral("tracory-export"), c.arguments, setting);
        if (c.force) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(folder.read(c.planted).startsWith("record,sample,time_s,D0"));
        } else {
            EXPECT_EQ(run.exitCode, 7) << run.err.toStdString();
            EXPECT_EQ(run.err, QStringLiteral("tracory-export: %1 appeared while the export was written, and is kept\n"
                                              "tracory-export: --force replaces an output that exists\n")
                                   .arg(c.planted)
                                   .toUtf8());
            EXPECT_EQ(folder.read(c.planted), "precious\n");
        }
        for (const QString &absent : c.absent)
            EXPECT_FALSE(folder.exists(absent)) << absent.toStdString();
        EXPECT_TRUE(temporariesIn(folder.path()).isEmpty()) << temporariesIn(folder.path()).join(' ').toStdString();
    }
}

// Two exports to one output, neither forced: the second runs to its end
// inside the first, between the first's writing and its putting in place.
// One of them wins, whole; the other says so.
TEST(ExportOutputs, OfTwoExportsToOneOutputOnlyOneWins)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "the test hook runs a POSIX shell command between the steps";
    CurrentFolder folder;
    writeTwoRecordings(folder);
    ToolSetting setting;
    setting.folder = folder.path();
    setting.environment = {
        QStringLiteral("EXPORT=") + exportTool(),
        QStringLiteral("TRACORY_EXPORT_TEST_HOOK=env -u TRACORY_EXPORT_TEST_HOOK \"$EXPORT\" %1 -o s.csv --record 2 "
                       "2>second.err; echo $? >second.code")
            .arg(kDigital)};
    const ToolRun first = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", "s.csv"}, setting);
    EXPECT_EQ(folder.read(QStringLiteral("second.code")), "0\n") << folder.read(QStringLiteral("second.err")).toStdString();
    EXPECT_EQ(first.exitCode, 7) << first.err.toStdString();
    EXPECT_TRUE(first.err.startsWith("tracory-export: s.csv appeared while the export was written, and is kept\n"));
    const QList<QByteArray> rows = folder.read(QStringLiteral("s.csv")).split('\n');
    ASSERT_EQ(rows.size(), 1 + 4096 + 1); // the header, record 2's rows, the empty end
    EXPECT_TRUE(rows[1].startsWith("2,1,"));
    EXPECT_TRUE(rows[4096].startsWith("2,4096,"));
    EXPECT_TRUE(temporariesIn(folder.path()).isEmpty());
}

// Both ways of a rename that replaces nothing: renameat2's, and link() and
// unlink() where a file system refuses that.
TEST(ExportOutputs, ARenameWithoutReplacingKeepsWhatIsThere)
{
    for (const NoReplaceMethod method : {NoReplaceMethod::RenameOrLink, NoReplaceMethod::LinkOnly}) {
        SCOPED_TRACE(method == NoReplaceMethod::LinkOnly ? "link" : "renameat2");
        CurrentFolder folder;
        folder.write(QStringLiteral("new"), "new");
        EXPECT_EQ(renameWithoutReplacing("new", "placed", method), 0);
        EXPECT_EQ(folder.read(QStringLiteral("placed")), "new");
        EXPECT_FALSE(folder.exists(QStringLiteral("new")));

        folder.write(QStringLiteral("another"), "another");
        EXPECT_EQ(renameWithoutReplacing("another", "placed", method), EEXIST);
        EXPECT_EQ(folder.read(QStringLiteral("placed")), "new");
        EXPECT_EQ(folder.read(QStringLiteral("another")), "another");
    }
}

// A sigrok session's entries are dated as the recording they come from, not
// as the moment of the export: the same recording gives the same bytes, on
// any day and on any platform that exports it.
TEST(ExportOutputs, ASigrokSessionIsDatedAsItsRecording)
{
    if (!haveTool(QStringLiteral("python3")))
        GTEST_SKIP() << "python3 is not installed";
    CurrentFolder folder;
    writeTwoRecordings(folder);
    // Even seconds: the archive's dates count in steps of two.
    const QDateTime written(QDate(2020, 5, 17), QTime(10, 20, 30));
    QFile recording(folder.file(kDigital));
    ASSERT_TRUE(recording.open(QIODevice::ReadWrite));
    ASSERT_TRUE(recording.setFileTime(written, QFileDevice::FileModificationTime));
    recording.close();

    const ToolRun first = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", "first.sr"}, folder.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const ToolRun dates = runTool(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile\n"
                        "for entry in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                        "    print('%04d-%02d-%02d %02d:%02d:%02d' % entry.date_time)\n"),
         folder.file(QStringLiteral("first.sr"))});
    ASSERT_EQ(dates.exitCode, 0) << dates.err.toStdString();
    const QStringList lines = QString::fromUtf8(dates.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3); // version, metadata and the samples
    for (const QString &line : lines)
        EXPECT_EQ(line, written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

    const ToolRun second = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", "second.sr"}, folder.path());
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("second.sr")), folder.read(QStringLiteral("first.sr")));
}
