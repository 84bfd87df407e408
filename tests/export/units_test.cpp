// SPDX-License-Identifier: GPL-3.0-or-later
// Exports in seconds and volts: the rate and the front end from the
// recording's note, else from the settings folder named, else the defaults,
// with the command line over them; read back by sigrok-cli and Python.
#include "exporttools.h"
#include "core/files/recordingnote.h"
#include "recordings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace tracory;

namespace {

#define NEED_TOOL(program)                                                                                       \
    if (!haveTool(QStringLiteral(program)))                                                                      \
    GTEST_SKIP() << program " is not installed (scripts/install-deps installs it)"

// The volts of the default calibration's steps, as the front end's rules
// give them: 25.6 counts a volt at gain x1, the gain (255 - pot) / pot, 0 V
// at count 2 x bias pot + 2.
constexpr double kX2VoltsPerCount = 85.0 / (25.6 * 170.0);  // pot 85
constexpr double kDiv2VoltsPerCount = 171.0 / (25.6 * 84.0); // pot 171
constexpr double kPot128VoltsPerCount = 128.0 / (25.6 * 127.0);

struct Scale
{
    double voltsPerCount;
    double zero;
    double volts(int count) const { return (zero - count) * voltsPerCount; }
};

// The values sigrok-cli's analog output gives for one channel, in order.
std::vector<double> sigrokVolts(const QString &session, const char *channel)
{
    // sigrok-cli 0.7.2 ends 1 after the analogue samples of a session, with
    // a complaint of GLib's on its way out: the samples it printed tell.
    const ToolRun run = runTool(QStringLiteral("sigrok-cli"), {"-i", session, "-O", "analog"});
    std::vector<double> values;
    const QByteArray prefix = QByteArray(channel) + ": ";
    for (const QByteArray &line : run.out.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        EXPECT_TRUE(line.endsWith(" V DC")) << line.toStdString();
        values.push_back(line.mid(prefix.size(), line.indexOf(' ', prefix.size()) - prefix.size()).toDouble());
    }
    return values;
}

// The CSV's rows as fields, the header first.
QList<QList<QByteArray>> csvRows(const QByteArray &csv)
{
    QList<QList<QByteArray>> rows;
    for (const QByteArray &line : csv.split('\n')) {
        if (!line.isEmpty())
            rows.append(line.split(','));
    }
    return rows;
}

RecordingNote noteOf(const QString &recording, qint64 records, const std::vector<std::pair<qint64, Scale>> &entries)
{
    RecordingNote note;
    note.recording = recording;
    note.mode = 0;
    note.records = records;
    for (const auto &[from, scale] : entries) {
        NoteEntry entry;
        entry.fromRecord = from;
        entry.gridOption = 3;
        entry.rateHz = 200000;
        for (NoteChannel &channel : entry.channels) {
            channel.voltsPerCount = scale.voltsPerCount;
            channel.zeroCount = scale.zero;
        }
        note.entries.push_back(entry);
    }
    return note;
}

QStringList toldLines(const QByteArray &err)
{
    QStringList lines;
    for (const QByteArray &line : err.split('\n')) {
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

} // namespace

// A Scope recording that tracory-capture made at chosen gains and biases and a
// rate it was told, exported with no option: sigrok-cli reads the session at
// that rate, in volts equal to the front end's table within one count, and
// Python reads the same volts from the CSV, to a tenth of a count.
TEST(ExportUnits, ScopeVoltsReadBackAtTheRecordedRate)
{
    NEED_TOOL("sigrok-cli");
    NEED_TOOL("python3");
    CurrentFolder folder;
    const QString recording =
        recordFromEmulator(folder, 0, 3, {"--gain1", "x2", "--gain2", "/2", "--bias2", "+5V", "--rate", "250000"});
    ASSERT_FALSE(recording.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(notePathOf(recording)));
    const QByteArray samples = samplesOf(folder.read(QFileInfo(recording).fileName()));
    const Scale channel1{kX2VoltsPerCount, 128}, channel2{kDiv2VoltsPerCount, 256};

    const ToolRun exported = runTool(QStringLiteral("tracory-export"), {recording, "-o", "s.sr"}, folder.path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(toldLines(exported.err), QStringList({"tracory-export: rate 250000 Hz from the recording's note (given to the capture)",
                                                    "tracory-export: volts from the recording's note"}));
    const ToolRun shown = runTool(QStringLiteral("sigrok-cli"), {"-i", folder.file("s.sr"), "--show"});
    EXPECT_TRUE(shown.out.contains("Samplerate: 250000\n")) << shown.out.toStdString();
    const std::vector<double> volts1 = sigrokVolts(folder.file("s.sr"), "ch1");
    const std::vector<double> volts2 = sigrokVolts(folder.file("s.sr"), "ch2");
    ASSERT_EQ(volts1.size(), 3u * 2048);
    ASSERT_EQ(volts2.size(), 3u * 2048);
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 2048; ++i) {
            const std::size_t n = std::size_t(r * 2048 + i);
            const int count1 = static_cast<unsigned char>(samples[r * 4096 + i]);
            const int count2 = static_cast<unsigned char>(samples[r * 4096 + 2048 + i]);
            ASSERT_NEAR(volts1[n], channel1.volts(count1), channel1.voltsPerCount) << r << " " << i;
            ASSERT_NEAR(volts2[n], channel2.volts(count2), channel2.voltsPerCount) << r << " " << i;
        }
    }

    ASSERT_EQ(runTool(QStringLiteral("tracory-export"), {recording, "-o", "s.csv"}, folder.path()).exitCode, 0);
    const ToolRun python = runTool(QStringLiteral("python3"),
                                   {QStringLiteral(TRACORY_EXPORT_TESTS "/readback.py"), "csv", recording,
                                    folder.file("s.csv"), "--volts",
                                    QStringLiteral("%1:128,%2:256").arg(kX2VoltsPerCount, 0, 'g', 17).arg(kDiv2VoltsPerCount, 0, 'g', 17)});
    EXPECT_EQ(python.exitCode, 0) << python.out.toStdString() << python.err.toStdString();
    // The time at the note's rate: 4 us a sample.
    const QList<QList<QByteArray>> rows = csvRows(folder.read("s.csv"));
    EXPECT_EQ(rows[2][2], "0.000004");
    EXPECT_EQ(rows[2049][2], "0.008192");
}

// The gain changed while the recording was made: the note's second entry
// holds from record 3, and there the volts of the CSV and of the session
// change, and not before.
TEST(ExportUnits, VoltsChangeAtTheRecordWhereTheGainChanged)
{
    NEED_TOOL("sigrok-cli");
    CurrentFolder folder;
    const std::vector<QByteArray> captures{analogueCapture(0), analogueCapture(1), analogueCapture(2)};
    folder.write(kScopeRecording, recordingOf(captures));
    const Scale x1{kPot128VoltsPerCount, 128}, x2{kX2VoltsPerCount, 126};
    ASSERT_FALSE(writeNote(folder.file(kScopeRecording), noteOf(kScopeRecording, 3, {{1, x1}, {3, x2}})));

    const ToolRun csvRun = runTool(QStringLiteral("tracory-export"), {kScopeRecording, "-o", "g.csv"}, folder.path());
    ASSERT_EQ(csvRun.exitCode, 0) << csvRun.err.toStdString();
    EXPECT_TRUE(csvRun.err.contains("tracory-export: volts from the recording's note (2 entries, from records 1, 3)\n"))
        << csvRun.err.toStdString();
    const QList<QList<QByteArray>> rows = csvRows(folder.read("g.csv"));
    ASSERT_EQ(rows.size(), 1 + 3 * 2048);
    ASSERT_EQ(rows[0][5], "ch1_V");
    for (int r = 0; r < 3; ++r) {
        const Scale &scale = r < 2 ? x1 : x2;
        for (const int i : {0, 1, 700, 2047}) {
            const QList<QByteArray> &row = rows[1 + r * 2048 + i];
            ASSERT_EQ(row[0].toInt(), r + 1);
            for (int c = 0; c < 2; ++c) {
                const int count = static_cast<unsigned char>(captures[std::size_t(r)][c * 2048 + i]);
                EXPECT_EQ(row[3 + c].toInt(), count);
                EXPECT_NEAR(row[5 + c].toDouble(), scale.volts(count), scale.voltsPerCount / 10) << r << " " << i;
            }
        }
    }

    // The dump keeps the counts; its header says how they become volts, from which record.
    ASSERT_EQ(runTool(QStringLiteral("tracory-export"), {kScopeRecording, "-o", "g.vcd"}, folder.path()).exitCode, 0);
    const QByteArray dump = folder.read("g.vcd");
    const QByteArray header = dump.left(dump.indexOf("$enddefinitions"));
    EXPECT_TRUE(header.contains(QStringLiteral("$comment ch1 volts = (128 - count) x %1 from record 1 $end\n")
                                    .arg(kPot128VoltsPerCount, 0, 'g', 17)
                                    .toUtf8()))
        << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("$comment ch2 volts = (126 - count) x %1 from record 3 $end\n")
                                    .arg(kX2VoltsPerCount, 0, 'g', 17)
                                    .toUtf8()))
        << header.toStdString();
    EXPECT_EQ(header.count("$comment ch"), 4);

    ASSERT_EQ(runTool(QStringLiteral("tracory-export"), {kScopeRecording, "-o", "g.sr"}, folder.path()).exitCode, 0);
    const std::vector<double> volts = sigrokVolts(folder.file("g.sr"), "ch1");
    ASSERT_EQ(volts.size(), 3u * 2048);
    for (int r = 0; r < 3; ++r) {
        const Scale &scale = r < 2 ? x1 : x2;
        for (int i = 0; i < 2048; ++i) {
            const int count = static_cast<unsigned char>(captures[std::size_t(r)][i]);
            ASSERT_NEAR(volts[std::size_t(r * 2048 + i)], scale.volts(count), 0.006) << r << " " << i;
        }
    }
}

// A note that cannot be used changes nothing of the export but a line that
// says so, once: the output is that of a recording without a note, and the
// export ends 0.
TEST(ExportUnits, ANoteThatCannotBeUsedIsToldOnceAndIgnored)
{
    CurrentFolder folder;
    folder.write(kScopeRecording, recordingOf({analogueCapture(0), analogueCapture(1)}));
    const QString recording = folder.file(kScopeRecording);
    const QString note = notePathOf(recording);
    ASSERT_EQ(runTool(QStringLiteral("tracory-export"), {kScopeRecording, "-o", "plain.csv"}, folder.path()).exitCode, 0);
    const QByteArray plain = folder.read("plain.csv");
    const Scale x2{kX2VoltsPerCount, 128};
    const struct
    {
        const char *what;
        std::function<void()> plant;
        const char *told; // empty: nothing is told
    } cases[] = {
        {"none", [] {}, ""},
        {"garbage", [&] { folder.write(QFileInfo(note).fileName(), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)); },
         "it is no recording note"},
        {"of another size", [&] { ASSERT_FALSE(writeNote(recording, noteOf(kScopeRecording, 5, {{1, x2}}))); },
         "it tells of a recording of 5 whole records, and S070707143005B.TRX holds 2"},
        {"of another kind",
         [&] {
             RecordingNote digital = noteOf(kScopeRecording, 2, {{1, x2}});
             digital.mode = 2;
             ASSERT_FALSE(writeNote(recording, digital));
         },
         "it tells of a Digital recording, and S070707143005B.TRX is an analogue one"},
        {"unreadable: a folder", [&] { ASSERT_TRUE(QDir().mkpath(note)); }, "is ignored: "},
        {"unreadable: a link to nothing", [&] { ASSERT_TRUE(QFile::link(folder.file("gone"), note)); }, "is ignored: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A POSIX symbolic link is no file at all to a Windows program.
        if (exportToolIsWindows() && QByteArray(c.what).contains("link"))
            continue;
        QFile::remove(note);
        QDir(note).removeRecursively();
        c.plant();
        const ToolRun run = runTool(QStringLiteral("tracory-export"), {kScopeRecording, "-o", "out.csv", "--force"},
                                    folder.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(folder.read("out.csv") == plain);
        const QString told = QString::fromUtf8(run.err);
        const QString ignored = QStringLiteral("tracory-export: warning: the note S070707143005B.TRX.note is ignored: ");
        EXPECT_EQ(told.count(QStringLiteral("is ignored")), QLatin1String(c.told).isEmpty() ? 0 : 1) << run.err.toStdString();
        if (!QLatin1String(c.told).isEmpty())
            EXPECT_TRUE(told.contains(ignored) && told.contains(QLatin1String(c.told))) << run.err.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("tracory-export: volts from the front end the program starts with")))
            << run.err.toStdString();
    }
}

// Without a note the settings folder named gives the front end; the
// command line's --rate and front-end options stand over the note.
TEST(ExportUnits, TheCommandLineAndTheSettingsStandWhereTheyShould)
{
    CurrentFolder folder;
    const QByteArray capture = analogueCapture(3);
    folder.write(kScopeRecording, recordingOf({capture}));
    // Channel 1 ticked for the attenuator and at the x2 pot, channel 2's bias at count 256.
    QDir().mkpath(folder.file("settings"));
    folder.write(QStringLiteral("settings/TracorySettings.txt"),
                 settingsFileWith({{5, "1\tatn1"}, {7, "85\tgain1"}, {10, "127\tbias2"}}));
    const int count1 = static_cast<unsigned char>(capture[10]);
    const int count2 = static_cast<unsigned char>(capture[2048 + 10]);
    const struct
    {
        const char *what;
        QStringList options;
        bool note;
        QStringList told;
        Scale channel1, channel2;
        const char *time; // of sample 11
    } cases[] = {
        {"the settings", {"--settings-dir", "settings"}, false,
         {"tracory-export: rate 200000 Hz, that of the grid timing start-up selects (1ms): no note tells it",
          QStringLiteral("tracory-export: volts from the front end of %1")
              .arg(exportToolIsWindows() ? QStringLiteral("settings\\TracorySettings.txt")
                                         : QDir::toNativeSeparators("settings/TracorySettings.txt"))},
         {10 * kX2VoltsPerCount, 128}, {kPot128VoltsPerCount, 256}, "0.000050"},
        {"the defaults", {}, false,
         {"tracory-export: rate 200000 Hz, that of the grid timing start-up selects (1ms): no note tells it",
          "tracory-export: volts from the front end the program starts with (x1, 1/1, 0 V mid-scale)"},
         {kPot128VoltsPerCount, 128}, {kPot128VoltsPerCount, 128}, "0.000050"},
        {"options over the note", {"--rate", "1000", "--gain2", "/2", "--attenuator2", "1/10"}, true,
         {"tracory-export: rate 1000 Hz from --rate",
          "tracory-export: volts from the recording's note, with --attenuator2 1/10, --gain2 /2 over it"},
         {kX2VoltsPerCount, 126}, {10 * kDiv2VoltsPerCount, 128}, "0.010"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(notePathOf(folder.file(kScopeRecording)));
        if (c.note) {
            RecordingNote note = noteOf(kScopeRecording, 1, {{1, {kX2VoltsPerCount, 126}}});
            note.entries[0].channels[1].biasPot = 63;
            ASSERT_FALSE(writeNote(folder.file(kScopeRecording), note));
        }
        const ToolRun run = runTool(QStringLiteral("tracory-export"),
                                    QStringList{kScopeRecording, "-o", "u.csv", "--force"} + c.options, folder.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(toldLines(run.err), c.told);
        const QList<QByteArray> row = csvRows(folder.read("u.csv"))[11];
        EXPECT_EQ(row[2], c.time);
        EXPECT_NEAR(row[5].toDouble(), c.channel1.volts(count1), c.channel1.voltsPerCount / 10);
        EXPECT_NEAR(row[6].toDouble(), c.channel2.volts(count2), c.channel2.voltsPerCount / 10);
    }
    // A settings folder that is not there is a wrong command line.
    const ToolRun missing = runTool(QStringLiteral("tracory-export"),
                                    {kScopeRecording, "-o", "m.csv", "--settings-dir", "nowhere"}, folder.path());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.startsWith("tracory-export: the settings folder nowhere does not exist\n"))
        << missing.err.toStdString();
    EXPECT_FALSE(folder.exists("m.csv"));
}

// sigrok-cli 0.7 reads only 1-bit wires from a VCD file: the Scope dump's
// 8-bit vectors give it no sample. The export says so once, pointing to the
// session, and says nothing of the kind for the Digital dump, which it reads.
TEST(ExportUnits, AScopeVcdSaysItIsNotForSigrok)
{
    NEED_TOOL("sigrok-cli");
    CurrentFolder folder;
    writeTwoRecordings(folder);
    const ToolRun scope = runTool(QStringLiteral("tracory-export"), {kScopeRecording, "-o", "s.vcd"}, folder.path());
    ASSERT_EQ(scope.exitCode, 0) << scope.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(scope.err).count(QStringLiteral("sigrok-cli and PulseView read only 1-bit wires from a "
                                                                "VCD file, not these 8-bit counts: give --format sr")),
              1)
        << scope.err.toStdString();
    const ToolRun read = runTool(QStringLiteral("sigrok-cli"), {"-I", "vcd", "-i", folder.file("s.vcd"), "--show"});
    EXPECT_FALSE(read.out.contains("ch1")) << read.out.toStdString();
    QByteArray err;
    EXPECT_TRUE(sigrokSamples({"-I", "vcd", "-i", folder.file("s.vcd")}, &err).isEmpty());

    const ToolRun digital = runTool(QStringLiteral("tracory-export"), {kDigitalRecording, "-o", "d.vcd"}, folder.path());
    ASSERT_EQ(digital.exitCode, 0) << digital.err.toStdString();
    EXPECT_FALSE(digital.err.contains("sigrok-cli")) << digital.err.toStdString();
    EXPECT_EQ(sigrokSamples({"-I", "vcd:downsample=5", "-i", folder.file("d.vcd")}, &err).size(), 2 * 4096)
        << err.toStdString();
}
