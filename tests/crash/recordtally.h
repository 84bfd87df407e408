// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/capturefile.h"

#include <cstdint>

// The records that a run of captures has written, over all its recordings,
// as the crash journal counts them. A closed recording keeps the count of the
// last file it had open, and the file of a new Start is made only at its
// first record: between the two the count is the last capture's, not this
// one's. So only an open recording's count belongs to the capture under way.
class RecordTally
{
public:
    // A Start: the records that follow go to a recording of their own.
    void captureStarted()
    {
        m_before += m_thisCapture;
        m_thisCapture = 0;
    }

    // A capture tick is over (the only place where a record is appended).
    void tickDone(const tracory::RecordingFile &recording)
    {
        if (recording.isOpen())
            m_thisCapture = std::uint64_t(recording.recordCount());
    }

    std::uint64_t records() const { return m_before + m_thisCapture; }

private:
    std::uint64_t m_before = 0;      // in the recordings of the captures before this one
    std::uint64_t m_thisCapture = 0; // in the recording of the capture under way
};
