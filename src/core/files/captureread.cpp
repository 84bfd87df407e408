// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/captureread.h"

#include "core/files/capturefile.h"

namespace tracory {

namespace {

LoadedCapture readSimulation(const QString &path)
{
    LoadedCapture loaded;
    // Set before the file is read, because it tells only that the path's ending names a known
    // kind; a file that then cannot be read has both this and failure set.
    loaded.read = true;
    SimulationSamples simulation = readSimulationSamples(path);
    // A failed read adds no buffer at all, so the list stays empty instead of holding one empty
    // channel.
    if (simulation.failure)
        loaded.failure = simulation.failure;
    else
        loaded.buffers.push_back(std::move(simulation.samples));
    return loaded;
}

LoadedCapture readRecording(const QString &path)
{
    LoadedCapture loaded;
    loaded.read = true;
    RecordingBlocks recording = readRecordingBlocks(path, kChannelBuffers);
    loaded.buffers = std::move(recording.blocks);
    loaded.failure = recording.failure;
    return loaded;
}

} // namespace

LoadedCapture readCaptureFile(const QString &path)
{
    switch (captureKindOfPath(path)) {
    case CaptureKind::Simulation:
        return readSimulation(path);
    case CaptureKind::Recording:
        return readRecording(path);
    case CaptureKind::Other:
        // The result below has read false and no failure: an unknown ending is not an error.
        break;
    }
    return {};
}

} // namespace tracory
