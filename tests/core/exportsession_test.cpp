// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/export.h"
#include "core/export/sigroksession.h"
#include "coresupport.h"
#include "recordings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <bit>
#include <cstring>
#include <map>

using namespace tracory;

namespace {

// The entries of a zip archive by name, read with libzip.
std::map<std::string, QByteArray> entriesOf(const QString &path)
{
    // An archive that cannot be opened is recorded as a failure and gives an empty map. The
    // callers assert the number of entries first, so they stop there before at() can throw on a
    // missing name.
    std::map<std::string, QByteArray> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        ADD_FAILURE() << "not a zip archive: " << path.toStdString();
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // The buffer takes the entry's unpacked size, and the read must fill all of it; a short
        // read is reported with the entry's name.
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        EXPECT_EQ(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size)) << stat.name;
        zip_fclose(file);
        entries[stat.name] = bytes;
    }
    // The archive is closed without writing anything back. The names and bytes were copied into
    // the map and stay valid after it.
    zip_discard(archive);
    return entries;
}

// The floats of the counts' volts on a scale, little-endian.
QByteArray floatsOf(const QByteArray &counts, const ChannelScale &scale = defaultChannelScale())
{
    // A larger count is a lower voltage. With 0.01953125 V a count and 0 V at count 126, count 62
    // gives 64 * 0.01953125 = 1.25 V, stored as the bytes 00 00 A0 3F.
    QByteArray floats;
    for (const char count : counts) {
        // The cast keeps counts above 127 positive where char is signed; 200 would otherwise be
        // read as -56.
        const double volts = (scale.zeroCount - static_cast<unsigned char>(count)) * scale.voltsPerCount;
        // The volts are worked out in double and rounded to float once. The archives are compared
        // byte for byte, so another order of rounding could fail the test by a last bit.
        const auto bits = std::bit_cast<std::uint32_t>(float(volts));
        for (int b = 0; b < 4; ++b)
            floats += char((bits >> (8 * b)) & 0xFF);
    }
    return floats;
}

} // namespace

// The srzip layout: version, metadata and the samples in numbered chunks,
// which together hold every record in order, the analogue ones in volts on
// the scale of each record. Chunks of four records here, so that a few
// records make several chunks and a short last one, and a scale that changes
// inside a chunk.
TEST(ExportSession, HoldsTheSrzipLayout)
{
    CurrentFolder folder;
    const int chunk = 4;
    // Eleven records make chunks of 4, 4 and 3.
    const int count = 2 * chunk + 3;
    std::vector<QByteArray> digital;
    std::vector<QByteArray> scope;
    for (int i = 0; i < count; ++i) {
        digital.push_back(digitalCapture(i));
        scope.push_back(analogueCapture(i));
    }
    folder.write(QStringLiteral("D1.TRX"), recordingOf(digital));
    folder.write(QStringLiteral("S1.TRX"), recordingOf(scope));
    ExportLayout layout;
    layout.recordCount = count;

    layout.kind = RecordKind::Digital;
    layout.rateHz = 200000;
    const QString logic = folder.file(QStringLiteral("logic.sr"));
    ASSERT_FALSE(writeSigrokSession(folder.file(QStringLiteral("D1.TRX")), layout, logic, nullptr, chunk));
    const auto logicEntries = entriesOf(logic);
    // Version, metadata and three chunks of samples.
    ASSERT_EQ(logicEntries.size(), 5u);
    EXPECT_EQ(logicEntries.at("version"), "2");
    EXPECT_EQ(logicEntries.at("metadata"),
              "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=8\n"
              "samplerate=200000\nprobe1=D0\nprobe2=D1\nprobe3=D2\nprobe4=D3\nprobe5=D4\nprobe6=D5\nprobe7=D6\n"
              "probe8=D7\nunitsize=1\n");
    QByteArray logicSamples;
    for (const QByteArray &capture : digital)
        logicSamples += capture;
    // The chunks are numbered from 1. For the last one mid() stops at the end of the data and
    // gives the 3 * 4096 bytes that are left.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(logicEntries.at("logic-1-" + std::to_string(k + 1)), logicSamples.mid(k * chunk * 4096, chunk * 4096)) << k;

    layout.kind = RecordKind::Scope;
    layout.rateHz = 1000000;
    const ChannelScale x2{0.01953125, 126}, attenuated{0.390625, 128}, fine{0.0012, 130};
    // The first number is the record, counted from 0, from which the scales hold. The change at 6
    // falls inside the second chunk, records 4 to 7, so one chunk must hold volts on both scales.
    layout.scales = {{0, {x2, attenuated}}, {6, {fine, x2}}};
    const QString analogue = folder.file(QStringLiteral("scope.sr"));
    ASSERT_FALSE(writeSigrokSession(folder.file(QStringLiteral("S1.TRX")), layout, analogue, nullptr, chunk));
    const auto analogueEntries = entriesOf(analogue);
    // Version, metadata and three chunks for each of the two channels.
    ASSERT_EQ(analogueEntries.size(), 8u);
    EXPECT_EQ(analogueEntries.at("metadata"), "[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=1000000\n"
                                              "total analog=2\nanalog1=ch1\nanalog2=ch2\n");
    for (int ch = 0; ch < 2; ++ch) {
        for (int k = 0; k < 3; ++k) {
            QByteArray floats;
            // Channel 1 is the first 2048 bytes of a record and channel 2 the rest. The scale is
            // picked for each record, not for each chunk.
            for (int i = k * chunk; i < std::min(count, (k + 1) * chunk); ++i)
                floats += floatsOf(scope[i].mid(2048 * ch, 2048), layout.scales[i < 6 ? 0 : 1].channels[ch]);
            const std::string name = "analog-1-" + std::to_string(ch + 1) + "-" + std::to_string(k + 1);
            EXPECT_EQ(analogueEntries.at(name), floats) << name;
        }
    }
    // Only the archives are left: libzip's temporary files are gone.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"D1.TRX", "S1.TRX", "logic.sr", "scope.sr"}));
}

TEST(ExportSession, HoldsOneRecordOrASimulationFile)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("D2.TRX"), recordingOf({digitalCapture(0), digitalCapture(1), digitalCapture(2)}));
    // A simulation file holds a single channel of 1024 samples, so its session must name only ch1.
    const QByteArray tone = analogueCapture(8).left(1024);
    folder.write(QStringLiteral("TONE.QSM"), simulationOf(tone));

    ExportRequest one;
    one.input = folder.file(QStringLiteral("D2.TRX"));
    one.output = folder.file(QStringLiteral("one.sr"));
    one.record = 2;
    const ExportOutcome outcome = exportRecording(one);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.records, 1);
    const auto oneEntries = entriesOf(one.output);
    // One record fits in one chunk, which leaves version, metadata and the samples.
    ASSERT_EQ(oneEntries.size(), 3u);
    // Record 2 is the capture with index 1, and it starts the session's samples although it is not
    // the recording's first.
    EXPECT_EQ(oneEntries.at("logic-1-1"), digitalCapture(1));

    ExportRequest simulation;
    simulation.input = folder.file(QStringLiteral("TONE.QSM"));
    simulation.output = folder.file(QStringLiteral("tone.sr"));
    ASSERT_TRUE(exportRecording(simulation).done());
    const auto toneEntries = entriesOf(simulation.output);
    ASSERT_EQ(toneEntries.size(), 3u);
    EXPECT_TRUE(toneEntries.at("metadata").contains("total analog=1\nanalog1=ch1\n"));
    // No note, no settings: the volts of the front end the program starts with.
    // (255 - 128) / 128 is the gain of pot setting 128.
    EXPECT_EQ(toneEntries.at("analog-1-1-1"), floatsOf(tone, {128.0 / (25.6 * 127.0), 128}));
}
