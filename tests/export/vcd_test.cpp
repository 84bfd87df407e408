// SPDX-License-Identifier: GPL-3.0-or-later
// VCD files from the built tool at the edges of what they can hold: time
// stamps past 2^64, rates up to one sample a femtosecond, and input names of
// any characters in the header, read back by sigrok-cli.
#include "exporttools.h"
#include "recordings.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

const QString kDigital = QStringLiteral("D070707143007B.TRX");

// The time stamps of a dump in order, as their text.
QList<QByteArray> stampsOf(const QByteArray &dump)
{
    QList<QByteArray> stamps;
    for (const QByteArray &line : dump.split('\n')) {
        if (line.startsWith('#'))
            stamps.append(line.mid(1));
    }
    return stamps;
}

// Whole numbers as text, compared as numbers of any size.
bool lessThan(const QByteArray &a, const QByteArray &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

QByteArray lineOf(const QByteArray &dump, const char *keyword)
{
    for (const QByteArray &line : dump.split('\n')) {
        if (line.startsWith(keyword))
            return line;
    }
    return {};
}

} // namespace

// A gigabyte of Digital records, made sparse (records whole: the length a
// multiple of 4098 bytes), at 32768 Hz counts 3.3 x 10^19 femtoseconds, past
// 2^64; a record placed late in it is stamped late, not wrapped round to
// early. One sample a femtosecond is the most a dump can time; above it the
// export is refused, naming that rate.
TEST(ExportVcd, TimeStampsHoldAtTheEdges)
{
    const struct
    {
        const char *what;
        qint64 sparseRecords; // 0: two records of real samples
        QStringList options;
        int exitCode;
        const char *timescale;
        const char *first; // stamp
        const char *last;
        const char *message;
    } cases[] = {
        {"a gigabyte at 32768 Hz", 262000, {"--rate", "32768"}, 0, "1 fs", "0", "32750000000000000000", ""},
        {"its last record alone", 262000, {"--rate", "32768", "--record", "262000"}, 0, "1 fs",
         "32749875000000000000", "32750000000000000000", ""},
        {"one sample a femtosecond", 0, {"--rate", "1000000000000000"}, 0, "1 fs", "0", "8192", ""},
        {"finer than picoseconds, on no power of ten", 0, {"--rate", "1000000000001"}, 0, "1 fs", "0", "8192000",
         ""},
        {"the default rate", 0, {}, 0, "1 us", "0", "40960", ""},
        {"above a sample a femtosecond", 0, {"--rate", "1000000000000001"}, 2, "", "", "",
         "tracory-export: a VCD file times its samples in femtoseconds at the finest, so it can hold rates up to "
         "1000000000000000 Hz, not 1000000000000001 Hz"},
        {"the highest rate the command line takes", 0, {"--rate", "9223372036854775807"}, 2, "", "", "",
         "tracory-export: a VCD file times its samples in femtoseconds at the finest, so it can hold rates up to "
         "1000000000000000 Hz, not 9223372036854775807 Hz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder folder;
        if (c.sparseRecords > 0) {
            QFile sparse(folder.file(kDigital));
            ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
            ASSERT_TRUE(sparse.resize(c.sparseRecords * 4098));
        } else {
            folder.write(kDigital, recordingOf({digitalCapture(0), digitalCapture(1)}));
        }
        const ToolRun run =
            runTool(QStringLiteral("tracory-export"), QStringList{kDigital, "-o", "out.vcd"} + c.options, folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_EQ(run.err, QByteArray(c.message) + "\nTry 'tracory-export --help'.\n");
            EXPECT_FALSE(folder.exists(QStringLiteral("out.vcd")));
            continue;
        }
        const QByteArray dump = folder.read(QStringLiteral("out.vcd"));
        EXPECT_EQ(lineOf(dump, "$timescale"), QByteArray("$timescale ") + c.timescale + " $end");
        const QList<QByteArray> stamps = stampsOf(dump);
        ASSERT_GE(stamps.size(), 2);
        EXPECT_EQ(stamps.front(), c.first);
        EXPECT_EQ(stamps.back(), c.last);
        for (qsizetype i = 1; i < stamps.size(); ++i)
            ASSERT_TRUE(lessThan(stamps[i - 1], stamps[i])) << stamps[i - 1].toStdString() << " then " << stamps[i].toStdString();
    }
}

// The input's name goes into the header's comment with "$" and control
// characters replaced: a name that holds "$end" or a line end still gives a
// header of the lines it should have, and sigrok-cli reads every sample.
TEST(ExportVcd, TheInputsNameCannotBreakTheHeader)
{
    if (!haveTool(QStringLiteral("sigrok-cli")))
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/install-deps installs it)";
    const struct
    {
        const char *name;
        const char *comment;
    } cases[] = {
        {"D $end x.TRX", "$comment D _end x.TRX: Digital, 200000 Hz $end"},
        {"D\nline.TRX", "$comment D_line.TRX: Digital, 200000 Hz $end"},
        {"D\t$var wire 1 ! x $end\r.TRX", "$comment D__var wire 1 ! x _end_.TRX: Digital, 200000 Hz $end"},
    };
    const QByteArray samples = digitalCapture(0) + digitalCapture(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.comment);
        CurrentFolder folder;
        const QString name = QString::fromUtf8(c.name);
        // Windows allows no control character in a name.
        if (exportToolIsWindows() && std::any_of(name.begin(), name.end(), [](QChar ch) { return ch < QChar(' '); }))
            continue;
        folder.write(name, recordingOf({digitalCapture(0), digitalCapture(1)}));
        const ToolRun run = runTool(QStringLiteral("tracory-export"), {name, "-o", "out.vcd"}, folder.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QList<QByteArray> lines = folder.read(QStringLiteral("out.vcd")).split('\n');
        EXPECT_EQ(lines[0], c.comment);
        EXPECT_EQ(lines[1], "$timescale 1 us $end");
        QByteArray err;
        const QByteArray read = sigrokSamples({"-I", "vcd:downsample=5", "-i", folder.file(QStringLiteral("out.vcd"))}, &err);
        EXPECT_EQ(read.size(), samples.size()) << err.toStdString();
        EXPECT_TRUE(read == samples);
        EXPECT_FALSE(err.contains("unprocessed")) << err.toStdString();
    }
}
