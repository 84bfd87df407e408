// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tracory {

// A recording holds samples and nothing else, and its bytes stay so: how it
// was made is kept beside it, in a small text file of key=value lines that a
// user can read ("S070707143005B.TRX.note"). The note is never needed (a
// recording without one exports at the defaults) and never trusted blindly:
// one that does not parse, or that tells of another recording than the one
// beside it, is ignored.
//
// Its entries each hold from a record on: a change of the front end or of
// the grid timing during a recording starts a new entry at the record on
// which it takes effect.

// One analogue channel's front end as it stood.
struct NoteChannel
{
    bool dcCoupled = false;
    bool attenuated = false;
    int gainStep = -1;  // 0 "x10" .. 6 "/10"; -1 none chosen
    int biasRange = -1; // 0 "+5V", 1 "+/-5V"; -1 none chosen
    int gainPot = 128;  // the pot settings the unit was sent
    int biasPot = 63;
    std::array<int, 2> biasCalibration{0, 63}; // the channel's bias pot for "+5V" and "+/-5V"
    // What follows from them: volts = (zeroCount - count) x voltsPerCount.
    double voltsPerCount = 0;
    double zeroCount = 128;

    friend bool operator==(const NoteChannel &, const NoteChannel &) = default;
};

// How the recording was made from record fromRecord on.
struct NoteEntry
{
    qint64 fromRecord = 1;    // counted from 1
    QDateTime at;             // when it took effect
    int gridOption = -1;      // 0 "50us" .. 5 "2ms"; -1 not known
    std::int64_t rateHz = 0;  // the sample rate
    bool rateGiven = false;   // the rate was given on the command line, not read off the grid
    std::array<int, 7> gainCalibration{22, 42, 85, 128, 171, 207, 232};
    std::array<NoteChannel, 2> channels;

    // The same making, whenever and from wherever it holds.
    bool sameMaking(const NoteEntry &other) const;

    friend bool operator==(const NoteEntry &, const NoteEntry &) = default;
};

struct RecordingNote
{
    QString recording;   // the recording's file name
    QString program;     // "tracory", "tracory-capture"
    QString version;
    QDateTime started;   // with its offset from UTC
    QString zone;        // the zone's name, as the system gives it
    int speedBaud = 0;   // the serial line's speed
    int mode = 0;        // the display path: 0 Scope, 1 Spectrum, 2 Digital
    // The whole records once the recording was closed; empty while it is
    // written, or when the program that wrote it was ended first.
    std::optional<qint64> records;
    std::vector<NoteEntry> entries; // in record order, the first from record 1 or later

    // The entry that holds for record (from 1), or none before the first.
    const NoteEntry *entryFor(qint64 record) const;

    friend bool operator==(const RecordingNote &, const RecordingNote &) = default;
};

// "S070707143005B.TRX" -> "S070707143005B.TRX.note"; the same for a path.
QString notePathOf(const QString &recordingPath);
inline constexpr char kNoteSuffix[] = ".note";

QByteArray formatNote(const RecordingNote &note);

struct NoteParse
{
    std::optional<RecordingNote> note;
    QString problem; // why it is no note, for a message; empty when it is one
};

// Reads the text leniently: comments, blank lines and keys it does not know
// are passed over, and either line end is taken. It is refused when a value
// that the exports use cannot be read, or when the entries are out of order.
NoteParse parseNote(const QByteArray &text);

// Writes the note beside the recording in one step: the old note stays
// whole until the new one is on disk.
MaybeFailure writeNote(const QString &recordingPath, const RecordingNote &note);

// The recording at fromRecording was moved to toRecording: its note goes
// along, over the note of the file it replaced; where it has none, that
// note goes, as it tells of a file that is no more. False when the note
// could not be moved.
bool moveNoteAlong(const QString &fromRecording, const QString &toRecording);

// The most bytes a note is read up to; a longer file is no note.
inline constexpr qint64 kMostNoteBytes = 256 * 1024;

struct NoteReading
{
    std::optional<RecordingNote> note; // the note that belongs to the recording
    // Why a note beside it was ignored, for the user; empty when there was
    // none or it is used.
    QString ignored;
};

// The note beside the recording at recordingPath, checked against it: the
// recording's display path (Digital or not) and its whole records.
NoteReading readNoteOf(const QString &recordingPath, bool digital, qint64 wholeRecords);

// The names the notes give the options.
QString gridOptionName(int option);  // "50us" .. "2ms"; "none"
QString gainStepName(int step);      // "x10" .. "/10"; "none"
QString biasRangeName(int range);    // "+5V", "+/-5V"; "none"
QString modeName(int mode);          // "Scope", "Spectrum", "Digital"

} // namespace tracory
