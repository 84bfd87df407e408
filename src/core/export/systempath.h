// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <string>

namespace tracory {

// File names as the system has them: bytes, nearly always UTF-8. Qt decodes
// a byte that is no part of valid UTF-8 as U+FFFD and cannot encode it back,
// so a file whose name is not valid UTF-8 could be named on the command line
// but never opened. These two keep each such byte as a lone surrogate,
// U+DC80..U+DCFF (as Python does), which encodes back to the byte itself; a
// valid name decodes and encodes as Qt's own do.
QString decodeSystemPath(const QByteArray &bytes);
QByteArray encodeSystemPath(const QString &path);

#ifdef Q_OS_WIN
// A path as Windows' wide calls take it.
std::wstring widePath(const QString &path);
#endif

// open(2) and unlink(2) of a path, through Windows' UTF-16 calls there.
int openPath(const QString &path, int flags, int mode = 0);
int unlinkPath(const QString &path);

// The failure behind a system call on the path that just failed with errno
// `error`: a missing folder on the way is told from a missing file.
Failure systemFailure(int error, const QString &path);

// stat(2) or lstat(2) of the path; false with errno set when it fails.
bool statPath(const QString &path, struct stat &info);
bool lstatPath(const QString &path, struct stat &info);

// The folder a path names its file in, and the file's name ("." and the
// path itself for a bare name).
QString folderOf(const QString &path);
QString nameOf(const QString &path);

} // namespace tracory
