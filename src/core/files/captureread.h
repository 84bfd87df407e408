// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tracory {

// A capture file as the loader reads it: the contents of the channel
// buffers from ChanData(0) on, ready for the model to store.
struct LoadedCapture
{
    bool read = false;               // false: the file is of neither kind; there is nothing to store
    std::vector<QByteArray> buffers; // ChanData(0) onwards, at most one for each channel buffer
    MaybeFailure failure;            // buffers then holds only what was read before it
};

// Reads a capture file by the kind its path ends in (any letter case):
// - a recording: whole 2048-byte blocks from its start, one to a buffer, at
//   most one for each of the 33 buffers, so that a huge file is never read
//   whole; a trailing part shorter than a block is no block;
// - a simulation file: its 1024 samples, the one channel it holds. The
//   spectrum takes exactly its first 1024 samples, and the scope and digital
//   views draw what the buffer holds, so nothing is made up to fill it to
//   2048.
// On a failure the buffers are what was read before it: the recording's
// whole blocks up to the failure, for a simulation file none.
LoadedCapture readCaptureFile(const QString &path);

} // namespace tracory
