// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <cmath>

namespace tracory {

// Turns a run's record count and elapsed time into one line of text and keeps that line on a
// stream. On a terminal show() redraws it in place and sets m_drawn, which clear() and finish()
// check before they erase the line or end it with a newline.
QString clockText(double seconds)
{
    // Rounding comes before the split, so 59.6 seconds gives 1:00 and not 0:60; a negative time,
    // as when a run outlasts its duration, gives 0:00.
    const qint64 whole = std::max<qint64>(0, std::llround(seconds));
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 secs = whole % 60;
    const QString tail = QStringLiteral("%1").arg(secs, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(tail);
    return QStringLiteral("%1:%2").arg(minutes).arg(tail);
}

QString progressText(const ProgressPoint &point)
{
    // The noun goes with the number it follows: "1 record", "1/1 record",
    // "1/10 records".
    const qint64 counted = point.count ? *point.count : point.records;
    const QString noun = counted == 1 ? QStringLiteral("record") : QStringLiteral("records");
    QString text = point.count ? QStringLiteral("%1/%2 %3").arg(point.records).arg(*point.count).arg(noun)
                               : QStringLiteral("%1 %2").arg(point.records).arg(noun);
    text += QStringLiteral(", ") + clockText(point.elapsedSeconds) + QStringLiteral(" elapsed");
    if (point.count) {
        // Without a record there is no mean, and the division would be by zero. For 3 of 10
        // records in 12 seconds, each takes 4, so the 7 to come give 0:28.
        if (point.records > 0) {
            const double each = point.elapsedSeconds / double(point.records);
            text += QStringLiteral(", about ") + clockText(each * double(*point.count - point.records))
                + QStringLiteral(" left");
        }
    } else if (point.duration) {
        text += QStringLiteral(", about ") + clockText(*point.duration - point.elapsedSeconds)
            + QStringLiteral(" left");
    } else {
        text += QStringLiteral(" (Ctrl+C stops)");
    }
    return text;
}

ProgressLine::ProgressLine(std::FILE *stream, bool shown, bool terminal)
    : m_stream(stream), m_shown(shown), m_terminal(terminal)
{
}

void ProgressLine::show(const ProgressPoint &point)
{
    if (!m_shown)
        return;
    const QByteArray text = progressText(point).toUtf8();
    if (m_terminal)
        std::fprintf(m_stream, "\r%s\033[K", text.constData());
    else
        std::fprintf(m_stream, "%s\n", text.constData());
    std::fflush(m_stream);
    // Stays false off a terminal, where each line already ends in a newline, so clear() and
    // finish() write nothing there.
    m_drawn = m_terminal;
}

void ProgressLine::clear()
{
    if (!m_drawn)
        return;
    std::fputs("\r\033[K", m_stream);
    m_drawn = false;
}

void ProgressLine::finish()
{
    if (!m_drawn)
        return;
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
    m_drawn = false;
}

} // namespace tracory
