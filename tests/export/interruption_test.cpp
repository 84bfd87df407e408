// SPDX-License-Identifier: GPL-3.0-or-later
// tracory-export stopped part way: by SIGINT or SIGTERM, which it answers by
// removing what it began, and by SIGKILL, which leaves a temporary that the
// next export of the same output clears away. The signal comes from the
// tool's test hook at a step of the export's own, never after a wait.
#include "exporttools.h"
#include "recordings.h"

#include "core/export/stagedfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tracory;

namespace {

const QString kDigital = QStringLiteral("D070707143007B.TRX");

QStringList entriesOf(const CurrentFolder &folder)
{
    QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

QStringList temporariesOf(const CurrentFolder &folder)
{
    return entriesOf(folder).filter(QLatin1String(kTemporaryMark));
}

class Interrupted : public ::testing::TestWithParam<int>
{
};

} // namespace

// A stop at each kind of step: while a sigrok session's archive is being
// written, between the records of a CSV file, between two pictures of a
// series, and with every temporary whole but none yet in place. The outputs
// there before, replaced only with --force, are as they were; nothing else
// is left; the tool says so and ends with 9.
TEST_P(Interrupted, LeavesTheOutputsAsTheyWere)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "POSIX signals; Windows' Ctrl+C is tested in a console under Wine";
    const int signal = GetParam();
    const struct
    {
        const char *what;
        QString output;
        const char *at; // the hook's step
        QStringList outputs;
        const char *message;
    } cases[] = {
        {"a sigrok session, in the archive", "out.sr", "1", {"out.sr"},
         "tracory-export: stopped on request: nothing was put in place, and out.sr is as it was"},
        {"CSV, between records", "out.csv", "1", {"out.csv"},
         "tracory-export: stopped on request: nothing was put in place, and out.csv is as it was"},
        {"a series of pictures, between pictures", "shot.png", "1", {"shot-1.png", "shot-2.png", "shot-3.png"},
         "tracory-export: stopped on request: nothing was put in place, and shot-1.png ... shot-3.png are as they were"},
        {"a series of pictures, all written", "shot.png", "placing", {"shot-1.png", "shot-2.png", "shot-3.png"},
         "tracory-export: stopped on request: nothing was put in place, and shot-1.png ... shot-3.png are as they were"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder folder;
        folder.write(kDigital, recordingOf({digitalCapture(0), digitalCapture(1), digitalCapture(2)}));
        // The first output is there from an earlier run; the others are not.
        folder.write(c.outputs.front(), "the earlier export");
        const QStringList before = entriesOf(folder);
        ToolSetting setting;
        setting.folder = folder.path();
        setting.environment = {QStringLiteral("TRACORY_EXPORT_TEST_HOOK=kill -%1 $PPID").arg(signal),
                               QStringLiteral("TRACORY_EXPORT_TEST_HOOK_AT=%1").arg(c.at)};
        const ToolRun run = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", c.output, "--force"}, setting);
        EXPECT_EQ(run.exitCode, 9) << run.err.toStdString();
        EXPECT_EQ(run.err, QByteArray(c.message) + '\n');
        EXPECT_EQ(entriesOf(folder), before) << entriesOf(folder).join(' ').toStdString();
        EXPECT_EQ(folder.read(c.outputs.front()), "the earlier export");
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == SIGINT ? std::string("SIGINT") : std::string("SIGTERM");
                         });

// SIGKILL leaves the temporary, named for what it is. The next export of the
// same output removes it and says so, and leaves alone what is not its to
// remove: the temporary of a process that runs, of another output, one whose
// lock is held, and a link of a temporary's name.
TEST(Killed, TheNextExportOfTheOutputClearsTheTemporaryAway)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "SIGKILL is POSIX";
    CurrentFolder folder;
    folder.write(kDigital, recordingOf({digitalCapture(0), digitalCapture(1)}));
    ToolSetting setting;
    setting.folder = folder.path();
    setting.environment = {QStringLiteral("TRACORY_EXPORT_TEST_HOOK=kill -KILL $PPID")};
    const ToolRun killed = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", "out.sr"}, setting);
    EXPECT_EQ(killed.exitCode, -1) << "ended by the signal";
    const QStringList left = temporariesOf(folder);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^\\.out\\.sr\\.tracory-export-(\\d+)-[A-Za-z0-9]{6}$")).match(left.front());
    ASSERT_TRUE(name.hasMatch()) << left.front().toStdString();
    EXPECT_GT(QFileInfo(folder.file(left.front())).size(), 0);
    EXPECT_FALSE(folder.exists(QStringLiteral("out.sr")));

    // The killed process is gone; this one runs.
    const QString gone = name.captured(1);
    const QString running = QString::number(::getpid());
    const QStringList kept = {
        ".out.sr.tracory-export-" + running + "-Alive1",
        ".other.sr.tracory-export-" + gone + "-Other1",
        ".out.sr.tracory-export-" + gone + "-Locked",
    };
    for (const QString &planted : kept)
        folder.write(planted, "not stale");
    const int locked = ::open(QFile::encodeName(folder.file(kept[2])).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    const QString link = ".out.sr.tracory-export-" + gone + "-Link01";
    ASSERT_TRUE(QFile::link(kept[1], folder.file(link)));

    const ToolRun next = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", "out.sr"}, folder.path());
    ::close(locked);
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(next.errBeyondUnits(), QStringLiteral("tracory-export: warning: removed %1, the temporary of an export that was "
                                       "ended before it finished\n")
                            .arg(left.front())
                            .toUtf8());
    EXPECT_FALSE(folder.exists(left.front()));
    for (const QString &planted : kept)
        EXPECT_EQ(folder.read(planted), "not stale") << planted.toStdString();
    EXPECT_TRUE(QFileInfo(folder.file(link)).isSymLink());
    EXPECT_TRUE(folder.read(QStringLiteral("out.sr")).startsWith("PK\x03\x04"));
}
