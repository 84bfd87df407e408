// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/recordingnote.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tracory {

class TracoryModel;

// The front end as the unit was last told it: what makes a record's volts.
struct FrontEndSent
{
    std::array<NoteChannel, 2> channels;
    std::array<int, 7> gainCalibration{};
    friend bool operator==(const FrontEndSent &, const FrontEndSent &) = default;
};

// The front end the model holds now, with the scale of each channel.
FrontEndSent frontEndOf(const TracoryModel &model);

// Keeps the note of the recording being written: begun when the recording
// opens, a new entry whenever a record is made otherwise than the one
// before, and the count of whole records once it closes. Nothing here stops
// a recording: a note that cannot be written is told once, and the
// recording goes on without it.
class RecordingNoteKeeper
{
public:
    // The program and version the notes name; unset, the application's name
    // and the project's version.
    void setProgram(const QString &program, const QString &version);
    // A rate known otherwise than from the grid (tracory-capture --rate); 0: none.
    void setGivenRate(std::int64_t rateHz) { m_givenRate = rateHz; }

    // The recording at path was opened holding recordsInFile whole records;
    // its note so far is kept when it is one of that recording.
    void begin(const QString &path, qint64 recordsInFile, const TracoryModel &model, const QDateTime &now);
    // Record `record` (from 1) is about to go in, made with the front end
    // sent and the grid option in force (-1: none).
    void beforeRecord(qint64 record, const FrontEndSent &sent, int gridOption, const QDateTime &now);
    // The recording has moved to path; the note is written there from now.
    void moved(const QString &path) { m_path = path; }
    // The recording was closed holding `records` whole records.
    void end(qint64 records);

    bool active() const { return m_note.has_value(); }
    // What to tell the user once: the first note that could not be
    // written; taken, so that it is told only once.
    QString takeProblem();

private:
    void write();

    QString m_program;
    QString m_version;
    std::int64_t m_givenRate = 0;
    QString m_path;
    std::optional<RecordingNote> m_note;
    QString m_problem;
    bool m_problemTold = false;
};

} // namespace tracory
