// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QString>

namespace tracory {

struct LoadedCapture;

// The records of a loaded recording, one at a time: what the window shows
// when the user steps from one record to the next. Only the record asked for
// is read, so a recording of any length steps as fast as a small one.

// The whole records a recording of that length holds: a torn last record
// (the file does not end on a record's end) is not one of them.
qint64 wholeRecordCount(qint64 fileLength);

struct SteppedRecord
{
    QByteArray samples; // the record's kCaptureBytes samples, without its CR LF; empty on failure
    MaybeFailure failure;
};

// Record `index` (from 0) of the recording at path. A record that the file
// no longer holds whole (it was cut or replaced since it was counted) fails
// with "input past end of file".
SteppedRecord readRecordAt(const QString &path, qint64 index);

// The channel buffers as the loader fills them from a file that holds the
// record alone: its whole 2048-byte blocks, every buffer after them empty.
LoadedCapture loadedRecordOf(const QByteArray &samples);

} // namespace tracory
