#pragma once

#include "core/export/samplewriters.h"
#include "core/failures/failure.h"

#include <QString>

namespace tracory {

class ExportProgress;

// Records a chunk: 32 MiB of logic samples, 64 MiB of floats a channel. The
// archive keeps a little of every entry until it is closed, so few large
// chunks keep the memory the same for any length of recording; readers take
// a chunk in pieces.
inline constexpr qint64 kSigrokChunkRecords = 8192;

// Where a sigrok session failed: reading the capture file or writing the session.
struct SessionFailure
{
    bool reading = false;
    Failure failure;
};

// Writes the layout's records of the capture file at `input` as a sigrok
// session (".sr", the srzip layout that sigrok-cli and PulseView read): a
// zip archive holding "version" (2), "metadata" (the sample rate and the
// channel names) and the samples in chunks of chunkRecords records:
// - Digital: "logic-1-1", "logic-1-2", ..., one byte a sample, D0 in bit 0;
// - analogue: "analog-1-C-1", "analog-1-C-2", ... for channel C (from 1), the
//   counts as 32-bit little-endian floats.
// The archive is written by libzip to a temporary file in the output's
// folder, which replaces `output` only once it is complete; the chunks are
// read from the capture file while the archive is written, so that nothing
// is held whole.
std::optional<SessionFailure> writeSigrokSession(const QString &input, const ExportLayout &layout,
                                                 const QString &output, ExportProgress *progress,
                                                 qint64 chunkRecords = kSigrokChunkRecords);

// The text of "metadata" for the layout.
QByteArray sigrokMetadata(const ExportLayout &layout);

} // namespace tracory
