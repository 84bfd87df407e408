// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tracory {

// Plain-file helpers for the program's small text files (settings, history,
// first-run marker). Files are 8-bit text in lines ending in CR LF; readers
// also accept lone CR or LF so that a file edited by hand still reads.

inline constexpr char kLineEnd[] = "\r\n";

struct TextLines
{
    QList<QByteArray> lines;   // without their line ends
    MaybeFailure failure;      // set when the file could not be opened or read
};

// No line of these files is anywhere near this long; a longer one is cut to
// its first kMaxLineBytes bytes when read.
inline constexpr qsizetype kMaxLineBytes = 8 * 1024;

// The reader reads files in pieces of this size.
inline constexpr qint64 kReadChunkBytes = 64 * 1024;

// Reads at most maxLines lines of the file; the rest is never read. The
// pieces can be made smaller, so that tests put line ends on their edges.
TextLines readTextLines(const QString &path, int maxLines, qint64 chunkBytes = kReadChunkBytes);

// A path that exists but is no regular file (a folder, a named pipe, a
// device, a socket) is refused before anything opens it: opening a pipe
// blocks until a writer comes, which may be never. A missing path passes, so
// that opening it reports the missing file as usual.
MaybeFailure refuseNonRegularFile(const QString &path);

// Opens the file for reading and closes it again; the contents are not read.
MaybeFailure probeReadable(const QString &path);

// Replaces the file with bytes in one step: the bytes go to a temporary file
// in the same folder, which is renamed over the old file only once every byte
// is on disk. A failure at any point leaves the old file as it was.
MaybeFailure replaceFile(const QString &path, const QByteArray &bytes);

// The failure behind a file operation that just failed: savedErrno is errno
// right after the failing call (0 when it says nothing); the file system
// tells the rest.
Failure fileFailure(int savedErrno, const QString &path);

// Splits bytes into lines at CR LF, CR or LF; a last line without an end counts.
QList<QByteArray> splitLines(const QByteArray &bytes);

} // namespace tracory
