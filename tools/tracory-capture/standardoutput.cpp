// SPDX-License-Identifier: GPL-3.0-or-later
#include "standardoutput.h"

#include <cerrno>
#include <cstdio>

namespace tracory {

QString writeStandardOutput(const QByteArray &bytes)
{
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    // What the buffer held goes out at the flush; its failure is the write's.
    const bool flushed = std::fflush(stdout) == 0;
    if (written && flushed && !std::ferror(stdout))
        return {};
    const int failure = errno;
    std::clearerr(stdout);
    return failure != 0 ? qt_error_string(failure) : QStringLiteral("the stream reported an error");
}

} // namespace tracory
