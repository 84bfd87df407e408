// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tracory {

// Writes the bytes to standard output and flushes it. A script reads the
// path of the file written from there, so a write that fails (a full disk, a
// closed pipe) is reported: empty when all went out, else what went wrong.
QString writeStandardOutput(const QByteArray &bytes);

} // namespace tracory
