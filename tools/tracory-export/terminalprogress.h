// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/export.h"

#include <QElapsedTimer>

namespace tracory {

// How far an export has come, on one line of standard error that is
// rewritten in place: for a terminal, not for a log.
class TerminalProgress final : public ExportProgress
{
public:
    explicit TerminalProgress(const char *program) : m_program(program) { m_clock.start(); }

    void progressed(qint64 done, qint64 total) override;
    // Ends the line, if one was begun.
    void finish();

private:
    const char *m_program;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1000; // ms
    bool m_shown = false;
};

} // namespace tracory
