// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/recordreader.h"
#include "core/export/samplewriters.h"
#include "core/unit/gridtiming.h"
#include "coresupport.h"
#include "recordings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tracory;

namespace {

// The span points into the array's own bytes and copies nothing, so the array has to outlive it.
// In written() the records stay in the caller's vector for the whole run. The cast to unsigned
// bytes keeps values of 128 and above positive.
std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

// Drives a writer as an export would: begin() once with the layout, record() for each record in
// order, end() once, all into one sink in memory. The tests here pass a layout whose recordCount
// equals the number of records handed over.
QByteArray written(SampleWriter &writer, const ExportLayout &layout, const std::vector<QByteArray> &records)
{
    MemorySink sink;
    writer.begin(sink, layout);
    for (const QByteArray &record : records)
        writer.record(sink, bytesOf(record));
    writer.end(sink);
    return sink.bytes();
}

// The first record is counted from 0, while the CSV rows show it counted from 1. The scales are
// left as the layout has them by default; the CSV test sets its own afterwards.
ExportLayout layoutOf(RecordKind kind, qint64 first, qint64 count, std::int64_t rate)
{
    ExportLayout layout;
    layout.kind = kind;
    layout.firstRecord = first;
    layout.recordCount = count;
    layout.rateHz = rate;
    layout.source = QStringLiteral("S070707143005B.TRX");
    return layout;
}

// Plain char may be signed, and a sample of 200 would then come out as -56. The cast keeps it
// within 0 to 255.
int sampleOf(const QByteArray &record, int index)
{
    return static_cast<unsigned char>(record[index]);
}

// A value change dump read back: the timescale, the variables by their
// codes, and the value of every variable at every tick of a sample.
struct ReadDump
{
    std::string timescale;
    std::map<char, std::string> names;         // code -> name
    std::map<char, int> widths;                // code -> bits
    std::vector<std::map<char, int>> samples;  // one map per sample
    std::uint64_t lastStamp = 0;
};

// A dump holds only changes, so the reader keeps the current value of each code and fills in the
// samples between two stamps. With 25 ticks a sample and stamps #0 and #50, reaching #50 takes the
// samples at ticks 0 and 25, both with the values set after #0.
ReadDump readDump(const QByteArray &text, std::uint64_t firstTick, std::uint64_t ticksPerSample, std::size_t count)
{
    ReadDump dump;
    std::map<char, int> values;
    std::uint64_t next = firstTick; // the tick of the sample next taken
    // Stops short of the stamp itself, because the changes belonging to that tick stand on the
    // lines after it. The limit on count keeps a stamp that lies too far ahead from adding samples
    // without end.
    auto takeUpTo = [&](std::uint64_t stamp) {
        while (next < stamp && dump.samples.size() < count) {
            dump.samples.push_back(values);
            next += ticksPerSample;
        }
    };
    for (const QByteArray &line : text.split('\n')) {
        const std::string l = line.toStdString();
        if (l.rfind("$timescale ", 0) == 0) {
            // The prefix has 11 characters and the closing " $end" has 5, so "$timescale 1 us
            // $end" with its 20 characters leaves the 4 of "1 us".
            dump.timescale = l.substr(11, l.size() - 11 - 5);
        } else if (l.rfind("$var wire ", 0) == 0) {
            // The words of "$var wire 8 ! ch1 $end" are, from index 2, the width, the code and the
            // name. Only the first character of the code is kept, which is enough while codes are
            // one character long.
            const QList<QByteArray> words = line.split(' ');
            dump.widths[words[3][0]] = words[2].toInt();
            dump.names[words[3][0]] = words[4].toStdString();
        } else if (!l.empty() && l[0] == '#') {
            const std::uint64_t stamp = std::stoull(l.substr(1));
            // The samples before this stamp must be taken before the next lines change the values.
            // It also means that the last samples are taken only if the dump ends with a stamp
            // after them.
            takeUpTo(stamp);
            dump.lastStamp = stamp;
        } else if (!l.empty() && (l[0] == '0' || l[0] == '1')) {
            // A one-bit change has its code right behind the value: "1!" sets the variable ! to 1.
            values[l[1]] = l[0] - '0';
        } else if (!l.empty() && l[0] == 'b') {
            // A wider change has a space before its code. In "b101 !" the space is at index 4, so
            // the three digits from index 1 are read in base 2 as 5, and the code is the character
            // after the space.
            const auto space = l.find(' ');
            values[l[space + 1]] = std::stoi(l.substr(1, space - 1), nullptr, 2);
        }
    }
    return dump;
}

} // namespace

// An empty optional stands for a path that is no recording of a known kind. For .trx names the
// first letter decides, for .qsm names it plays no part, and neither test depends on case.
TEST(ExportKind, ComesFromTheNamesFirstLetterAndEnding)
{
    const struct
    {
        const char *path;
        std::optional<RecordKind> kind;
    } cases[] = {
        {"S070707143005B.TRX", RecordKind::Scope},
        {"/data/run/D020107090503B.TRX", RecordKind::Digital},
        {"d020107090503b.trx", RecordKind::Digital},  // the loader compares in upper case
        {"sweep.trx", RecordKind::Scope},             // any name that begins with S
        {"TONE.QSM", RecordKind::Spectrum},
        {"Dtone.qsm", RecordKind::Spectrum},          // the ending decides a simulation file
        {"X070707143005B.TRX", std::nullopt},
        {"capture.trx", std::nullopt},
        {"S070707143005B.TXT", std::nullopt},
        {"/data/S.folder/capture.TRX", std::nullopt}, // the file's name, not a folder's
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordKindOfPath(QString::fromLatin1(c.path)), c.kind) << c.path;
}

// The scope's 1 ms grid division holds 200 samples; the digital strips show the same clock.
TEST(ExportKind, DefaultRatesComeFromTheDisplaysTimeAxis)
{
    // 1000 microseconds shared by 200 samples is 5 microseconds a sample, which is the 200000 Hz
    // expected as the default rate of each kind below.
    EXPECT_EQ(gridDivisionMicroseconds(kStartupGridOption), 1000);
    EXPECT_EQ(picRateForOption(kStartupGridOption), 20);
    // Indexed by grid option, so the order matters and the table needs an entry for each option
    // below kGridTimingOptions.
    const int captions[] = {50, 100, 200, 500, 1000, 2000};
    for (int option = 0; option < kGridTimingOptions; ++option)
        EXPECT_EQ(gridDivisionMicroseconds(option), captions[option]) << option;
    // The first option past the end gives 0, so a caller that divides by the result has to check
    // the option or the result first.
    EXPECT_EQ(gridDivisionMicroseconds(kGridTimingOptions), 0);
    EXPECT_EQ(defaultSampleRate(RecordKind::Scope), 200000);
    EXPECT_EQ(defaultSampleRate(RecordKind::Spectrum), 200000);
    EXPECT_EQ(defaultSampleRate(RecordKind::Digital), 200000);
}

TEST(ExportTime, IsExactWhereTheRateAllowsIt)
{
    const struct
    {
        std::int64_t rate;
        std::uint64_t sample;
        const char *text;
    } cases[] = {
        {200000, 0, "0.000000"},
        {200000, 1, "0.000005"},
        {200000, 200001, "1.000005"},
        {200000, 4096ull * 1000000, "20480.000000"},
        {40000, 3, "0.000075"},
        {1, 7, "7"},
        {8, 3, "0.375"},
        // Rounded to as many decimals as the rate has digits.
        {3, 1, "0.3"},
        {3, 2, "0.7"},
        {3, 5, "1.7"},
        {123457, 1, "0.000008"},
        {123457, 123456, "0.999992"},
        {123457, 123457 * 3 + 2, "3.000016"},
        {7, 6, "0.9"},
        {1000000007, 1000000006, "0.9999999990"},
        {1000000007, 1000000007, "1.0000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeText(c.rate).of(c.sample), c.text) << c.rate << " Hz, sample " << c.sample;
}

// The timescale is the coarsest step of 1, 10 or 100 units that divides the sample period. At 20
// Hz the period is 50 ms, so the step is 10 ms with 5 ticks a sample, and sample 4 falls on tick
// 20. At 3 Hz each sample's own time is rounded: twice a rounded period would give 666666666666,
// one tick less than expected.
TEST(ExportTime, VcdTicksFallOnWholeTicks)
{
    const struct
    {
        std::int64_t rate;
        const char *timescale;
        std::uint64_t sample;
        std::uint64_t tick;
    } cases[] = {
        {200000, "1 us", 3, 15},
        {40000, "1 us", 3, 75},
        {1, "1 s", 9, 9},
        {10, "100 ms", 4, 4},
        {20, "10 ms", 4, 20},
        {1000000, "1 us", 4, 4},
        {3, "1 ps", 2, 666666666667}, // no power of ten fits: rounded ticks
    };
    for (const auto &c : cases) {
        const VcdTime time(c.rate);
        EXPECT_EQ(time.timescale(), c.timescale) << c.rate;
        EXPECT_EQ(time.tickOf(c.sample), c.tick) << c.rate;
    }
}

// Every record in order, a piece at a time, with a torn tail left out.
TEST(ExportReader, WalksEveryWholeRecordInOrder)
{
    CurrentFolder folder;
    std::vector<QByteArray> captures;
    const int count = RecordReader::kPieceRecords + 5; // across the edge of a piece
    for (int i = 0; i < count; ++i)
        captures.push_back(digitalCapture(i));
    folder.write(QStringLiteral("D1.TRX"), recordingOf(captures) + "torn");

    RecordReader reader;
    // open(), like seek() below, returns something that tests false when it worked, so success is
    // asserted with ASSERT_FALSE.
    ASSERT_FALSE(reader.open(folder.file(QStringLiteral("D1.TRX")), RecordKind::Digital));
    EXPECT_EQ(reader.recordCount(), count);
    EXPECT_TRUE(reader.torn());
    // A record takes 4098 bytes on disk: 4096 samples and the two bytes that close it. The 4 bytes
    // of "torn" count in fileBytes() but not in wholeBytes().
    EXPECT_EQ(reader.wholeBytes(), qint64(count) * 4098);
    EXPECT_EQ(reader.fileBytes(), qint64(count) * 4098 + 4);
    for (int i = 0; i < count; ++i) {
        const auto samples = reader.next();
        // The size has to be checked before the comparison, since std::equal over an empty span is
        // true and would let a missing record pass.
        ASSERT_EQ(samples.size(), 4096u) << i;
        ASSERT_TRUE(std::equal(samples.begin(), samples.end(), bytesOf(captures[i]).begin())) << "record " << i;
    }
    // An empty span comes both at the end and on a failed read. failure() tells the two apart, so
    // a caller has to look at it after the last record.
    EXPECT_TRUE(reader.next().empty());
    EXPECT_FALSE(reader.failure());

    // seek() counts records from 0 and works again after the end was reached. The record chosen
    // lies beyond the first piece, so the reader cannot serve it from the start of the file.
    ASSERT_FALSE(reader.seek(RecordReader::kPieceRecords + 1));
    const auto samples = reader.next();
    ASSERT_EQ(samples.size(), 4096u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), bytesOf(captures[RecordReader::kPieceRecords + 1]).begin()));
}

TEST(ExportReader, ReadsASimulationFileAsOneRecordAndNoticesACutFile)
{
    CurrentFolder folder;
    const QByteArray samples = analogueCapture(3).left(1024);
    folder.write(QStringLiteral("TONE.QSM"), simulationOf(samples) + "tail that is not read");
    RecordReader simulation;
    ASSERT_FALSE(simulation.open(folder.file(QStringLiteral("TONE.QSM")), RecordKind::Spectrum));
    EXPECT_EQ(simulation.recordCount(), 1);
    // Bytes after the samples of a simulation file are not a torn record, unlike the extra bytes
    // at the end of a recording.
    EXPECT_FALSE(simulation.torn());
    const auto one = simulation.next();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(one.data()), qsizetype(one.size())), samples);
    EXPECT_TRUE(simulation.next().empty());

    // A recording cut while it is read: the records promised are not all there.
    folder.write(QStringLiteral("S1.TRX"), recordingOf({analogueCapture(0), analogueCapture(1)}));
    RecordReader cut;
    ASSERT_FALSE(cut.open(folder.file(QStringLiteral("S1.TRX")), RecordKind::Scope));
    // Leaves the first record whole and 100 bytes of the second. The reader was opened before the
    // cut, so it still counts on two records.
    QFile::resize(folder.file(QStringLiteral("S1.TRX")), 4098 + 100);
    // The very first call fails although record one is still whole on disk: a read that comes up
    // short gives no samples at all, not the part that was there.
    EXPECT_TRUE(cut.next().empty());
    // Has to be an ASSERT, as the next line dereferences the failure.
    ASSERT_TRUE(cut.failure());
    EXPECT_EQ(cut.failure()->number, FailureNumber::kPastEndOfFile);
}

TEST(ExportCsv, HoldsARowForEverySampleOfEveryKind)
{
    const std::vector<QByteArray> scope{analogueCapture(4), analogueCapture(5)};
    const std::vector<QByteArray> digital{digitalCapture(7)};
    const QByteArray simulation = analogueCapture(9).left(1024);
    const struct
    {
        RecordKind kind;
        qint64 first;
        std::vector<QByteArray> records;
        const char *header;
    } cases[] = {
        {RecordKind::Scope, 4, scope, "record,sample,time_s,ch1,ch2,ch1_V,ch2_V"},
        {RecordKind::Digital, 6, digital, "record,sample,time_s,D0,D1,D2,D3,D4,D5,D6,D7"},
        {RecordKind::Spectrum, 0, {simulation}, "record,sample,time_s,ch1,ch1_V"},
    };
    // The scale changes at record 6 (from 1): the second record of the Scope case.
    const ChannelScale x1{0.0390625, 128}, attenuated{0.390625, 120}, x10{0.00390625, 130};
    // Each span starts at a record counted from 0 and holds until the next one starts. The Scope
    // case exports records 4 and 5 and so uses both spans, while the Spectrum case at record 0
    // stays in the first.
    const std::vector<ScaleSpan> scales{{0, {x1, attenuated}}, {5, {attenuated, x10}}};
    for (const auto &c : cases) {
        CsvWriter writer;
        ExportLayout layout = layoutOf(c.kind, c.first, qint64(c.records.size()), 40000);
        layout.scales = scales;
        const QList<QByteArray> lines = written(writer, layout, c.records).split('\n');
        const int perChannel = samplesPerChannel(c.kind);
        ASSERT_EQ(lines.size(), 1 + perChannel * int(c.records.size()) + 1); // and the empty piece after the last LF
        EXPECT_EQ(lines.front(), c.header);
        EXPECT_TRUE(lines.back().isEmpty());
        for (std::size_t r = 0; r < c.records.size(); ++r) {
            for (int i = 0; i < perChannel; ++i) {
                const QList<QByteArray> fields = lines[1 + int(r) * perChannel + i].split(',');
                const qint64 record = c.first + qint64(r);
                ASSERT_EQ(fields[0].toLongLong(), record + 1);
                ASSERT_EQ(fields[1].toInt(), i + 1);
                // The time runs from the start of the recording and not from the first record
                // exported, so a partial export keeps the times of a full one.
                ASSERT_EQ(fields[2].toStdString(), TimeText(40000).of(std::uint64_t(record * perChannel + i)));
                if (c.kind == RecordKind::Digital) {
                    ASSERT_EQ(fields.size(), 11);
                    // D0 is the lowest bit: a byte of 5 gives D0 = 1, D1 = 0, D2 = 1 and 0 for the
                    // rest.
                    for (int b = 0; b < 8; ++b)
                        ASSERT_EQ(fields[3 + b].toInt(), (sampleOf(c.records[r], i) >> b) & 1) << i << " D" << b;
                } else {
                    const int channels = analogueChannels(c.kind);
                    // All counts come first and then all volts, so two channels make 7 fields and
                    // one makes 5.
                    ASSERT_EQ(fields.size(), 3 + 2 * channels);
                    for (int ch = 0; ch < channels; ++ch) {
                        // Within a record the channels are stored one after the other and not
                        // interleaved, so channel ch starts at ch * perChannel.
                        const int count = sampleOf(c.records[r], ch * perChannel + i);
                        ASSERT_EQ(fields[3 + ch].toInt(), count) << i;
                        // A tenth of a count's volts, no finer: 3 decimals at x1, 2 with the
                        // attenuator, 4 at x10.
                        const ChannelScale &scale = scalesFor(scales, record)[std::size_t(ch)];
                        const int decimals = scale == x1 ? 3 : scale == attenuated ? 2 : 4;
                        const QByteArray &volts = fields[3 + channels + ch];
                        ASSERT_EQ(volts.size() - volts.indexOf('.') - 1, decimals) << volts.toStdString();
                        // The volts fall as the count rises. At x1 a count of 28 is (128 - 28) *
                        // 0.0390625 = 3.90625 V. The tolerance is half of the last decimal
                        // written, 0.0005 for three decimals, with a little added for
                        // floating-point error.
                        ASSERT_NEAR(volts.toDouble(), (scale.zeroCount - count) * scale.voltsPerCount,
                                    0.5 * std::pow(10.0, -decimals) + 1e-12)
                            << record << " " << i << " ch" << ch;
                    }
                }
            }
        }
    }
}

TEST(ExportVcd, ReadsBackAsTheSamplesAtTheirTicks)
{
    const struct
    {
        RecordKind kind;
        std::vector<QByteArray> records;
        std::int64_t rate;
        const char *timescale;
        std::uint64_t ticks; // a sample
    } cases[] = {
        {RecordKind::Digital, {digitalCapture(2), digitalCapture(3)}, 40000, "1 us", 25},
        {RecordKind::Scope, {analogueCapture(1), analogueCapture(2)}, 200000, "1 us", 5},
        {RecordKind::Spectrum, {analogueCapture(6).left(1024)}, 1000, "1 ms", 1},
    };
    for (const auto &c : cases) {
        VcdWriter writer;
        // Starting at a later record shows that the stamps keep the recording's own clock instead
        // of starting again at 0.
        const qint64 first = 2;
        const int perChannel = samplesPerChannel(c.kind);
        const ExportLayout layout = layoutOf(c.kind, first, qint64(c.records.size()), c.rate);
        const std::size_t count = c.records.size() * std::size_t(perChannel);
        const std::uint64_t firstTick = std::uint64_t(first * perChannel) * c.ticks;
        const ReadDump dump = readDump(written(writer, layout, c.records), firstTick, c.ticks, count);

        EXPECT_EQ(dump.timescale, c.timescale);
        ASSERT_EQ(dump.samples.size(), count) << kindName(c.kind).toStdString();
        // The closing stamp lies one sample period after the last sample's start. At 25 ticks a
        // sample, a last sample at tick 100 would need #125.
        EXPECT_EQ(dump.lastStamp, firstTick + count * c.ticks); // the last sample has its length
        const int variables = c.kind == RecordKind::Digital ? 8 : analogueChannels(c.kind);
        ASSERT_EQ(int(dump.names.size()), variables);
        for (int v = 0; v < variables; ++v) {
            // Codes count up from '!' in the order of the variables, so the second is '"' and the
            // third is '#'. The third code is no trouble for readDump(), which looks for a stamp
            // only at the start of a line.
            const char code = char('!' + v);
            if (c.kind == RecordKind::Digital) {
                EXPECT_EQ(dump.names.at(code), "D" + std::to_string(v));
                EXPECT_EQ(dump.widths.at(code), 1);
            } else {
                EXPECT_EQ(dump.names.at(code), "ch" + std::to_string(v + 1));
                EXPECT_EQ(dump.widths.at(code), 8);
            }
        }
        // g counts samples across all records: dividing by perChannel gives the record, and the
        // remainder gives the place in it.
        for (std::size_t g = 0; g < count; ++g) {
            const QByteArray &record = c.records[g / std::size_t(perChannel)];
            const int i = int(g % std::size_t(perChannel));
            for (int v = 0; v < variables; ++v) {
                const int expected = c.kind == RecordKind::Digital ? (sampleOf(record, i) >> v) & 1
                                                                   : sampleOf(record, v * perChannel + i);
                ASSERT_EQ(dump.samples[g].at(char('!' + v)), expected) << "sample " << g << " variable " << v;
            }
        }
    }
}

TEST(ExportWav, HoldsTheChannelsInterleavedUnderAPcmHeader)
{
    const std::vector<QByteArray> scope{analogueCapture(0), analogueCapture(1), analogueCapture(2)};
    const QByteArray simulation = analogueCapture(5).left(1024);
    const struct
    {
        RecordKind kind;
        std::vector<QByteArray> records;
        int channels;
    } cases[] = {
        {RecordKind::Scope, scope, 2},
        {RecordKind::Spectrum, {simulation}, 1},
    };
    // Reads a little-endian number from its highest byte down. The bytes 40 0D 03 00 (hex) give
    // 0x030D40, which is 200000.
    auto little = [](const QByteArray &bytes, int at, int size) {
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    for (const auto &c : cases) {
        WavWriter writer;
        const QByteArray wav = written(writer, layoutOf(c.kind, 0, qint64(c.records.size()), 200000), c.records);
        // Built without the writer's help: for each instant one byte of each channel, taken from
        // the separate channel blocks of the record. The bytes go in unchanged, as 8-bit WAV
        // samples are unsigned too.
        QByteArray frames;
        const int perChannel = samplesPerChannel(c.kind);
        for (const QByteArray &record : c.records) {
            for (int i = 0; i < perChannel; ++i) {
                for (int ch = 0; ch < c.channels; ++ch)
                    frames += record[ch * perChannel + i];
            }
        }
        // The header is 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data chunk header,
        // 44 in all.
        ASSERT_EQ(wav.size(), 44 + frames.size());
        EXPECT_EQ(wav.left(4), "RIFF");
        // A RIFF size leaves out the 8 bytes of its own name and size field, hence 36 and not 44.
        EXPECT_EQ(little(wav, 4, 4), std::uint64_t(36 + frames.size()));
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(little(wav, 16, 4), 16u);
        EXPECT_EQ(little(wav, 20, 2), 1u); // PCM
        EXPECT_EQ(little(wav, 22, 2), std::uint64_t(c.channels));
        EXPECT_EQ(little(wav, 24, 4), 200000u);
        // Bytes a second: with one byte a sample, two channels at 200000 Hz make 400000. The field
        // after it is the size of one frame, which is the number of channels for the same reason.
        EXPECT_EQ(little(wav, 28, 4), 200000u * std::uint64_t(c.channels));
        EXPECT_EQ(little(wav, 32, 2), std::uint64_t(c.channels));
        EXPECT_EQ(little(wav, 34, 2), 8u);
        EXPECT_EQ(wav.mid(36, 4), "data");
        EXPECT_EQ(little(wav, 40, 4), std::uint64_t(frames.size()));
        EXPECT_EQ(wav.mid(44), frames);
    }
}
