// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/recordkind.h"
#include "core/failures/failure.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tracory {

// Walks the records of a capture file in order, in constant memory: a
// recording is read a piece of whole records at a time, however long it is;
// a simulation file is its one record of 1024 samples.
//
// The records counted are those whole when the file is opened: a recording
// that is still growing is read up to there, and a torn last record (the
// file does not end on a record's end) is left out and reported by where
// the whole records end. Paths are taken as systempath.h decodes them, so
// that a file whose name is no UTF-8 opens too.
class RecordReader
{
public:
    RecordReader() = default;
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;

    // Opens the file as holding records of the given kind.
    MaybeFailure open(const QString &path, RecordKind kind);

    RecordKind kind() const { return m_kind; }
    qint64 recordCount() const { return m_records; }
    qint64 fileBytes() const { return m_fileBytes; }
    // Where the whole records end: the file's length unless a torn record follows.
    qint64 wholeBytes() const { return m_wholeBytes; }
    bool torn() const { return m_fileBytes > m_wholeBytes; }

    // The next record read is `index`, counted from 0.
    MaybeFailure seek(qint64 index);

    // The samples of the next record (recordSampleBytes(kind) bytes, the
    // channels one after the other), valid until the next call. Empty after
    // the last record and on a failure, which failure() then holds.
    std::span<const std::uint8_t> next();
    const MaybeFailure &failure() const { return m_failure; }

    // Records read at a time from a recording: a MiB or so.
    static constexpr int kPieceRecords = 256;

private:
    MaybeFailure countRecords();
    MaybeFailure readSimulation();
    bool readPiece();

    RecordKind m_kind = RecordKind::Scope;
    QString m_path;
    QFile m_file;
    qint64 m_records = 0;
    qint64 m_fileBytes = 0;
    qint64 m_wholeBytes = 0;
    qint64 m_nextRecord = 0;  // the record next() hands out
    qint64 m_pieceFirst = 0;  // the first record in the piece
    qint64 m_pieceRecords = 0;
    std::vector<std::uint8_t> m_piece;
    MaybeFailure m_failure;
};

// Opens the capture file for reading as the reader does, and closes it
// again: a folder, a pipe, a device or a socket is refused before anything
// waits on it.
MaybeFailure probeCaptureFile(const QString &path);

} // namespace tracory
