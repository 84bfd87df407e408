// SPDX-License-Identifier: GPL-3.0-or-later
// Capture files of any length and contents, as the browser measures and loads them: the measure
// follows the file's length; a recording loads as whole 2048-byte blocks from its start, one to a
// buffer, the buffers past them emptied; a simulation file's samples are every second byte after
// its header, and one too short fails with nothing changed; a file of neither kind changes nothing.
// The input's head chooses the kind and the file's length; the rest, repeated, fills it, so that
// short inputs make files of every size up to and past what a recording holds.

#include "core/files/capturefile.h"
#include "core/files/captureread.h"
#include "core/model/tracorymodel.h"
#include "fuzzsupport.h"

using namespace tracory;

namespace {

constexpr int kLongest = kChannelBuffers * kRecordingBlockBytes + 3000;

const char *const kNames[] = {"capture.TRX", "capture.trx", "capture.QSM", "capture.Qsm", "capture.txt"};

QByteArray filled(const QByteArray &pattern, int length)
{
    if (pattern.isEmpty())
        return QByteArray(length, '\0');
    QByteArray bytes;
    bytes.reserve(length);
    while (bytes.size() < length)
        bytes += pattern;
    bytes.truncate(length);
    return bytes;
}

ChannelBuffers markedBuffers()
{
    ChannelBuffers buffers;
    for (std::size_t i = 0; i < buffers.size(); ++i)
        buffers[i] = "earlier " + QByteArray::number(int(i));
    return buffers;
}

void checkRecording(const ChannelBuffers &buffers, const LoadedCapture &read, const QByteArray &bytes)
{
    FUZZ_CHECK(read.read && !read.failure);
    const qsizetype blocks = std::min<qsizetype>(kChannelBuffers, bytes.size() / kRecordingBlockBytes);
    for (qsizetype i = 0; i < kChannelBuffers; ++i) {
        if (i < blocks)
            FUZZ_CHECK(buffers[i] == bytes.mid(i * kRecordingBlockBytes, kRecordingBlockBytes));
        else
            FUZZ_CHECK(buffers[i].isEmpty());
    }
}

void checkSimulation(const ChannelBuffers &buffers, const LoadedCapture &read, const QByteArray &bytes)
{
    FUZZ_CHECK(read.read);
    if (bytes.size() < kSimulationBytes) {
        FUZZ_CHECK(read.failure && read.failure->number == FailureNumber::kPastEndOfFile);
        FUZZ_CHECK(buffers == markedBuffers());
        return;
    }
    FUZZ_CHECK(!read.failure);
    FUZZ_CHECK(buffers[0].size() == kSimulationSamples);
    for (int k = 0; k < kSimulationSamples; ++k)
        FUZZ_CHECK(buffers[0][k] == bytes[kSimulationHeaderBytes + 2 * k + 1]);
    for (std::size_t i = 1; i < buffers.size(); ++i)
        FUZZ_CHECK(buffers[i].isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString name = QString::fromLatin1(kNames[input.byte() % std::size(kNames)]);
    const int length = (input.word() | input.byte() << 16) % (kLongest + 1);
    const QByteArray bytes = filled(input.rest(), length);
    const QString path = fileHolding(name, bytes);

    const FileMeasure measure = measureCaptureFile(path);
    FUZZ_CHECK(!measure.failure);
    FUZZ_CHECK(measure.dataBytes == (length - 2 < 4 ? 0 : length - 2));
    FUZZ_CHECK(measure.loadable == (measure.dataBytes >= kLoadableDataBytes));

    TracoryModel model;
    const ChannelBuffers marked = markedBuffers();
    for (int i = 0; i < int(marked.size()); ++i)
        model.setChanData(i, marked[i]);
    const LoadedCapture read = readCaptureFile(path);
    model.storeLoadedCapture(read);
    const ChannelBuffers &buffers = model.state().ChanData;
    switch (captureKindOfPath(path)) {
    case CaptureKind::Recording:
        FUZZ_CHECK(name.endsWith(QLatin1String(".trx"), Qt::CaseInsensitive));
        checkRecording(buffers, read, bytes);
        break;
    case CaptureKind::Simulation:
        FUZZ_CHECK(name.endsWith(QLatin1String(".qsm"), Qt::CaseInsensitive));
        checkSimulation(buffers, read, bytes);
        break;
    case CaptureKind::Other:
        FUZZ_CHECK(!read.read && !read.failure);
        FUZZ_CHECK(buffers == markedBuffers());
        break;
    }
    return 0;
}
