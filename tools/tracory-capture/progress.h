// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>
#include <optional>

namespace tracory {

// How far a run has come and what it is to reach.
struct ProgressPoint
{
    qint64 records = 0;
    double elapsedSeconds = 0;
    std::optional<qint64> count;     // the run ends after this many records
    std::optional<double> duration;  // or after this many seconds
};

// "3/10 records, 0:12 elapsed, about 0:28 left". With a count the time left
// is the mean time of a capture so far for each one to come; with a
// duration it is what remains of it; with neither the run goes on until it
// is interrupted.
QString progressText(const ProgressPoint &point);

// "1:05", "12:00:03".
QString clockText(double seconds);

// The progress line on standard error. On a terminal it is one line drawn
// over; elsewhere (--progress into a file) one line per record. Other
// messages clear it first, so that they never stand in the middle of it.
class ProgressLine
{
public:
    ProgressLine(std::FILE *stream, bool shown, bool terminal);

    void show(const ProgressPoint &point);
    // Before a message of its own goes to the stream.
    void clear();
    // The run has ended: the last line stays.
    void finish();

private:
    std::FILE *m_stream;
    bool m_shown;
    bool m_terminal;
    bool m_drawn = false;
};

} // namespace tracory
