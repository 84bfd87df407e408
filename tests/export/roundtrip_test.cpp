// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporttools.h"
#include "core/files/recordingnote.h"
#include "signalmodel.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

#define NEED_TOOL(program)                                                                                       \
    if (!haveTool(QStringLiteral(program)))                                                                      \
    GTEST_SKIP() << program " is not installed (scripts/install-deps installs it)"

class RoundTrip : public ::testing::Test
{
protected:
    QString exportTo(const QString &recording, const QString &name, const QStringList &more = {})
    {
        const QString output = folder.file(name);
        const ToolRun run = runTool(QStringLiteral("tracory-export"), QStringList{recording, "-o", output} + more);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return output;
    }

    CurrentFolder folder;
};

} // namespace

// A recording of the logic lines that tracory-capture made from the emulated
// unit, out to a sigrok session and to VCD, and read back by sigrok-cli: the
// same samples.
TEST_F(RoundTrip, DigitalReadsBackThroughSigrokBitForBit)
{
    NEED_TOOL("sigrok-cli");
    const QString recording = recordFromEmulator(folder, 2, 4);
    ASSERT_FALSE(recording.isEmpty());
    const QByteArray samples = samplesOf(folder.read(QFileInfo(recording).fileName()));
    ASSERT_EQ(samples.size(), 4 * 4096);

    QByteArray err;
    const QString session = exportTo(recording, QStringLiteral("lines.sr"));
    const QByteArray fromSession = sigrokSamples({"-i", session}, &err);
    EXPECT_EQ(fromSession.size(), samples.size()) << err.toStdString();
    EXPECT_TRUE(fromSession == samples);

    // The dump counts in microseconds, 5 to a sample at the 200 kHz the recording's note gives.
    const QString dump = exportTo(recording, QStringLiteral("lines.vcd"));
    const QByteArray fromDump = sigrokSamples({"-I", "vcd:downsample=5", "-i", dump}, &err);
    EXPECT_EQ(fromDump.size(), samples.size()) << err.toStdString();
    EXPECT_TRUE(fromDump == samples);

    const ToolRun shown = runTool(QStringLiteral("sigrok-cli"), {"-i", session, "--show"});
    EXPECT_TRUE(shown.out.contains("Samplerate: 200000")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("- D7: logic"));
}

// The emulated unit sends "TRACORY " on D7 as a serial line of ten samples a
// bit. Its captures begin at moving points of its signals, so the serial
// line of a recording breaks off at every record's edge, where a decoder may
// lose the characters' frames for good; a recording of records that follow
// one another, made from the unit's own signal model, keeps the line whole.
// Its note says it was sampled at 100 kHz (a unit known to run so): the
// session carries that rate, and sigrok's UART decoder reads the text back
// at 10000 baud without being told any rate, all of it once it has found the
// first frame. At the 200 kHz a recording without a note is taken at, the
// same decoder would find nothing.
TEST_F(RoundTrip, UartDecoderReadsTheEmulatorsSerialLine)
{
    NEED_TOOL("sigrok-cli");
    const int records = 6;
    QByteArray file;
    for (std::uint64_t n = 0; n < std::uint64_t(records) * 4096; ++n) {
        file += char(logicSample(n));
        if ((n + 1) % 4096 == 0)
            file += "\r\n";
    }
    folder.write(QStringLiteral("D070707143007B.TRX"), file);
    RecordingNote note;
    note.recording = QStringLiteral("D070707143007B.TRX");
    note.mode = 2;
    note.records = records;
    NoteEntry entry;
    entry.rateHz = 100000;
    entry.rateGiven = true;
    note.entries = {entry};
    ASSERT_FALSE(writeNote(folder.file(QStringLiteral("D070707143007B.TRX")), note));
    const QString session = exportTo(folder.file(QStringLiteral("D070707143007B.TRX")), QStringLiteral("lines.sr"));
    const int baud = 100000 / kSerialBitSamples;
    const ToolRun decoded =
        runTool(QStringLiteral("sigrok-cli"),
                {"-i", session, "-P", QStringLiteral("uart:rx=D7:baudrate=%1:format=ascii").arg(baud), "-A",
                 "uart=rx-data"});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err.toStdString();
    QByteArray text;
    for (const QByteArray &line : decoded.out.split('\n')) {
        if (line.startsWith("uart-1: "))
            text += line.mid(8);
    }
    const QByteArray word(kSerialText);
    const qsizetype first = text.indexOf(word);
    ASSERT_GE(first, 0) << text.toStdString();
    ASSERT_LE(first, 4 * 4) << text.toStdString(); // a few characters (each up to "[XX]") to find the frame
    const QByteArray read = text.mid(first);
    const int characters = records * 4096 / kSerialCharSamples;
    // Less the first word, whose beginning finds the frame, and the last
    // character, cut off by the recording's end.
    EXPECT_GE(read.size(), characters - word.size() - 1);
    EXPECT_EQ(read, word.repeated(read.size() / word.size() + 1).left(read.size()));
}

// A recording of the two channels from the emulated unit, out to WAV: read
// back by Python's wave and by sox, the bytes are the recording's own.
TEST_F(RoundTrip, ScopeWavReadsBackByteForByte)
{
    NEED_TOOL("python3");
    NEED_TOOL("soxi");
    NEED_TOOL("sox");
    const QString recording = recordFromEmulator(folder, 0, 3);
    ASSERT_FALSE(recording.isEmpty());
    const QByteArray file = folder.read(QFileInfo(recording).fileName());
    const qint64 records = file.size() / 4098;
    const QString wav = exportTo(recording, QStringLiteral("channels.wav"));

    const ToolRun python =
        runTool(QStringLiteral("python3"), {QStringLiteral(TRACORY_EXPORT_TESTS "/readback.py"), "wav", recording, wav});
    EXPECT_EQ(python.exitCode, 0) << python.out.toStdString() << python.err.toStdString();

    const auto soxi = [&](const char *option) {
        return runTool(QStringLiteral("soxi"), {option, wav}).out.trimmed();
    };
    EXPECT_EQ(soxi("-c"), "2");
    EXPECT_EQ(soxi("-r"), "200000");
    EXPECT_EQ(soxi("-b"), "8");
    EXPECT_EQ(soxi("-e"), "Unsigned Integer PCM");
    EXPECT_EQ(soxi("-s"), QByteArray::number(records * 2048));
    QByteArray interleaved;
    for (qint64 r = 0; r < records; ++r) {
        for (int i = 0; i < 2048; ++i)
            interleaved += QByteArray(1, file[r * 4098 + i]) + file[r * 4098 + 2048 + i];
    }
    const ToolRun raw = runTool(QStringLiteral("sox"), {wav, "-t", "raw", "-"});
    EXPECT_TRUE(raw.out == interleaved) << raw.err.toStdString();
}

// CSV read back by Python's csv: the counts and their volts, and the lines
// bit by bit, of every record, or of the one chosen.
TEST_F(RoundTrip, CsvReadsBackAsTheCounts)
{
    NEED_TOOL("python3");
    const struct
    {
        int path;
        const char *name;
        int record; // 0 every record
    } cases[] = {{0, "scope.csv", 0}, {2, "lines.csv", 0}, {2, "second.csv", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder run;
        const QString recording = recordFromEmulator(run, c.path, 2);
        ASSERT_FALSE(recording.isEmpty());
        const QString csv = run.file(QString::fromLatin1(c.name));
        QStringList options{recording, "-o", csv};
        if (c.record)
            options << "--record" << QString::number(c.record);
        const ToolRun exported = runTool(QStringLiteral("tracory-export"), options);
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        QStringList readback{QStringLiteral(TRACORY_EXPORT_TESTS "/readback.py"), "csv", recording, csv};
        if (c.record)
            readback << QString::number(c.record);
        // The front end tracory-capture starts with: gain pot 128, 0 V at count 128.
        if (c.path == 0)
            readback << "--volts" << QStringLiteral("%1:128,%1:128").arg(128.0 / (25.6 * 127.0), 0, 'g', 17);
        const ToolRun python = runTool(QStringLiteral("python3"), readback);
        EXPECT_EQ(python.exitCode, 0) << python.out.toStdString() << python.err.toStdString();
    }
}
