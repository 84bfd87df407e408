// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/capturefile.h"
#include "core/files/captureread.h"
#include "core/model/tracorymodel.h"
#include "coresupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tracory;

namespace {

QByteArray bytesFrom(int length, int seed)
{
    QByteArray bytes(length, '\0');
    // Eleven is odd, so 256 neighbouring bytes are all different, and i / 256 makes the next 256
    // start one higher.
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 11 + i / 256 + seed * 37) & 0xff);
    return bytes;
}

std::vector<QByteArray> blocksOf(const QByteArray &bytes, std::size_t count)
{
    std::vector<QByteArray> blocks;
    // The caller must ask for no more blocks than the bytes hold, because mid returns a short or
    // empty array past the end.
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(bytes.mid(qsizetype(i) * kRecordingBlockBytes, kRecordingBlockBytes));
    return blocks;
}

// Every second byte after the header.
QByteArray samplesOf(const QByteArray &simulation)
{
    // Needs at least kSimulationBytes bytes. Entries are two bytes wide, so sample 0 lies at
    // kSimulationHeaderBytes + 1 and sample 1 two bytes further on.
    QByteArray samples;
    for (int k = 0; k < kSimulationSamples; ++k)
        samples.append(simulation[kSimulationHeaderBytes + 2 * k + 1]);
    return samples;
}

} // namespace

TEST(CaptureRead, ReadsEachKindIntoTheBuffersItFills)
{
    CurrentFolder folder;
    const QByteArray record = bytesFrom(kCaptureBytes, 1) + "\r\n";
    const QByteArray huge = bytesFrom(40 * kRecordingBlockBytes + 100, 2);
    const QByteArray simulation = bytesFrom(kSimulationBytes + 50, 3);
    // The read flag tells whether the ending was known, not whether reading went well: CUT.QSM has
    // it set together with a failure, DATA.BAK has neither. A recording below one block is a
    // success without buffers, while a simulation one byte short is a failure.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool read;
        std::vector<QByteArray> buffers;
        int failure; // 0 for none
    } cases[] = {
        {"ONE.TRX", record, true, blocksOf(record, 2), 0}, // the CR LF is no block
        {"half.trx", record.left(3000), true, blocksOf(record, 1), 0},
        {"HUGE.TRX", huge, true, blocksOf(huge, kChannelBuffers), 0}, // one block for each buffer, no more
        {"TINY.TRX", record.left(kRecordingBlockBytes - 1), true, {}, 0},
        {"TONE.QSM", simulation, true, {samplesOf(simulation)}, 0},
        {"tone.Qsm", simulation, true, {samplesOf(simulation)}, 0},
        {"CUT.QSM", simulation.left(kSimulationBytes - 1), true, {}, FailureNumber::kPastEndOfFile},
        {"DATA.BAK", record, false, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        folder.write(name, c.bytes);
        const LoadedCapture loaded = readCaptureFile(folder.file(name));
        EXPECT_EQ(loaded.read, c.read);
        EXPECT_EQ(loaded.buffers, c.buffers);
        EXPECT_EQ(loaded.failure ? loaded.failure->number : 0, c.failure);
    }

    const LoadedCapture gone = readCaptureFile(folder.file(QStringLiteral("GONE.TRX")));
    EXPECT_TRUE(gone.read);
    ASSERT_TRUE(gone.failure);
    EXPECT_EQ(gone.failure->number, 53);
    EXPECT_TRUE(gone.buffers.empty());
}

// The loader's buffer fill: what was read replaces the buffers from the first
// on; a whole read empties the rest, a failed one leaves them as they were.
TEST(CaptureRead, TheModelStoresALoadedCaptureInTheChannelBuffers)
{
    const QByteArray before = "earlier";
    const QByteArray a(kRecordingBlockBytes, 'a');
    const QByteArray b(kRecordingBlockBytes, 'b');
    const struct
    {
        const char *what;
        LoadedCapture loaded;
        std::vector<QByteArray> first; // the buffers from ChanData(0) on
        QByteArray rest;               // every buffer after them
    } cases[] = {
        {"two blocks", {true, {a, b}, {}}, {a, b}, {}},
        {"one block", {true, {a}, {}}, {a}, {}},
        {"no block", {true, {}, {}}, {}, {}},
        {"blocks before a failure", {true, {a}, Failure{57, {}}}, {a}, before},
        {"a failure at once", {true, {}, Failure{62, {}}}, {}, before},
        {"a file of neither kind", {false, {}, {}}, {}, before},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TracoryModel model;
        for (int i = 0; i < int(model.state().ChanData.size()); ++i)
            model.setChanData(i, before);
        int told = 0;
        QObject::connect(&model, &TracoryModel::captureStored, [&told] { ++told; });
        QObject::connect(&model, &TracoryModel::redrawRequested, [&told] { ++told; });

        model.storeLoadedCapture(c.loaded);

        const ChannelBuffers &buffers = model.state().ChanData;
        for (std::size_t i = 0; i < buffers.size(); ++i)
            EXPECT_EQ(buffers[i], i < c.first.size() ? c.first[i] : c.rest) << "buffer " << i;
        EXPECT_EQ(told, 0); // the picture is EXIT's to ask for
    }
}
