// SPDX-License-Identifier: GPL-3.0-or-later
// "-o -": the export on standard output, piped into the readers that take
// it (sigrok-cli, sox), and a standard output that cannot be written.
#include "exporttools.h"
#include "recordings.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

const QString &kDigital = kDigitalRecording;
const QString &kScope = kScopeRecording;

QStringList entriesOf(const CurrentFolder &folder)
{
    QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

// Each of CSV, VCD and WAV through a pipe into a reader: what it reads is
// the recording's samples, what the export says is nothing, its exit code
// 0, and nothing is written where it runs.
TEST(ExportStandardOutput, PipesIntoTheReaders)
{
    for (const char *reader : {"sigrok-cli", "sox"}) {
        if (!haveTool(QString::fromLatin1(reader)))
            GTEST_SKIP() << reader << " is not installed (scripts/install-deps installs it)";
    }
    QByteArray interleaved;
    for (const QByteArray &capture : {analogueCapture(0), analogueCapture(1)}) {
        for (int i = 0; i < 2048; ++i)
            interleaved += QByteArray(1, capture[i]) + capture[2048 + i];
    }
    CurrentFolder folder;
    writeTwoRecordings(folder);
    const ToolRun toFile = runTool(QStringLiteral("tracory-export"), {kDigital, "-o", "lines.csv"}, folder.path());
    ASSERT_EQ(toFile.exitCode, 0);
    const QByteArray csv = folder.read(QStringLiteral("lines.csv"));
    const QStringList before = entriesOf(folder);
    const struct
    {
        const char *what;
        QString pipeline; // the export's exit code goes to the file "code"
        QByteArray expected;
    } cases[] = {
        {"VCD into sigrok-cli",
         "{ \"$EXPORT\" " + kDigital + " -o - --format vcd 2>err; echo $? >code; } | "
                                       "sigrok-cli -I vcd:downsample=5 -i - -O binary | tail -c 8192",
         digitalCapture(0) + digitalCapture(1)},
        {"WAV into sox", "{ \"$EXPORT\" " + kScope + " -o - --format wav 2>err; echo $? >code; } | sox -t wav - -t raw -",
         interleaved},
        {"CSV into cat", "{ \"$EXPORT\" " + kDigital + " --format csv -o - 2>err; echo $? >code; } | cat", csv},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runShell(c.pipeline, folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("code")), "0\n") << folder.read(QStringLiteral("err")).toStdString();
        EXPECT_EQ((ToolRun{0, {}, folder.read(QStringLiteral("err"))}.errBeyondUnits()), "");
        EXPECT_EQ(run.out.size(), c.expected.size()) << run.err.toStdString();
        EXPECT_TRUE(run.out == c.expected);
        QStringList after = entriesOf(folder);
        after.removeAll(QStringLiteral("code"));
        after.removeAll(QStringLiteral("err"));
        EXPECT_EQ(after, before);
    }
    // The header's sizes are known before the first sample: a reader that
    // only reads the header has them.
    const ToolRun soxi = runShell("\"$EXPORT\" " + kScope + " -o - --format wav | soxi -s -", folder.path());
    EXPECT_EQ(soxi.out, "4096\n") << soxi.err.toStdString();
}

// A standard output that cannot be written is a failure with exit 8, for
// the export and for the help and the version alike.
TEST(ExportStandardOutput, AFullOneFails)
{
    CurrentFolder folder;
    writeTwoRecordings(folder);
    const struct
    {
        const char *what;
        QStringList arguments;
    } cases[] = {
        {"a VCD", {kDigital, "-o", "-", "--format", "vcd"}},
        {"a WAV", {kScope, "-o", "-", "--format", "wav"}},
        {"the help", {"--help"}},
        {"the version", {"-v"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ToolSetting setting;
        setting.folder = folder.path();
        setting.standardOutputFile = QStringLiteral("/dev/full");
        const ToolRun run = runTool(QStringLiteral("tracory-export"), c.arguments, setting);
        EXPECT_EQ(run.exitCode, 8);
        EXPECT_EQ(run.err, "tracory-export: cannot write standard output: Disk full\n");
    }
}
