// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminalprogress.h"

#include <cstdio>

namespace tracory {

void TerminalProgress::progressed(qint64 done, qint64 total)
{
    // A few times a second is enough for a person, and costs nothing.
    const qint64 now = m_clock.elapsed();
    if (done < total && now - m_lastShown < 200)
        return;
    m_lastShown = now;
    m_shown = true;
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    std::fprintf(stderr, "\r%s: %3d%% (%lld of %lld)", m_program, percent, static_cast<long long>(done),
                 static_cast<long long>(total));
    std::fflush(stderr);
}

void TerminalProgress::finish()
{
    if (m_shown)
        std::fputc('\n', stderr);
    m_shown = false;
}

} // namespace tracory
