// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/samplewriters.h"
#include "core/failures/failure.h"

#include <QString>

#include <atomic>
#include <optional>

namespace tracory {

class ExportProgress;

// Records a chunk: 32 MiB of logic samples, 64 MiB of floats a channel. The
// archive keeps a little of every entry until it is closed, so few large
// chunks keep the memory the same for any length of recording; readers take
// a chunk in pieces.
inline constexpr qint64 kSigrokChunkRecords = 8192;

// Where a sigrok session failed: reading the capture file or writing the
// session, or it was stopped.
struct SessionFailure
{
    bool reading = false;
    bool interrupted = false;
    Failure failure;
};

// Writes the layout's records of the capture file at `input` as a sigrok
// session (".sr", the srzip layout that sigrok-cli and PulseView read): a
// zip archive holding "version" (2), "metadata" (the sample rate and the
// channel names) and the samples in chunks of chunkRecords records:
// - Digital: "logic-1-1", "logic-1-2", ..., one byte a sample, D0 in bit 0;
// - analogue: "analog-1-C-1", "analog-1-C-2", ... for channel C (from 1), the
//   volts of the counts (the layout's scales) as 32-bit little-endian floats,
//   which the format takes as volts.
// libzip writes the archive straight into the open file `fd` (a temporary
// that the caller puts in place), with no file of its own; the chunks are
// read from the capture file while the archive is written, so that nothing
// is held whole. Setting *stop ends the writing, as a failure.
std::optional<SessionFailure> writeSigrokArchive(const QString &input, const ExportLayout &layout, int fd,
                                                 ExportProgress *progress, const std::atomic<bool> *stop = nullptr,
                                                 qint64 chunkRecords = kSigrokChunkRecords);

// The same into a temporary next to `output`, which then replaces it.
std::optional<SessionFailure> writeSigrokSession(const QString &input, const ExportLayout &layout,
                                                 const QString &output, ExportProgress *progress,
                                                 qint64 chunkRecords = kSigrokChunkRecords);

// The text of "metadata" for the layout.
QByteArray sigrokMetadata(const ExportLayout &layout);

} // namespace tracory
