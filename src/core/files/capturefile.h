// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/model/displaypathkind.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

class QFileInfo;

namespace tracory {

// Capture files: the recordings the program writes while it captures
// (".TRX") and the simulation files made elsewhere (".QSM"). A recording is
// a plain run of records, each one capture cycle of samples and CR LF, with
// no header, count or settings, so its length is a whole number of records.

inline constexpr int kCaptureBytes = 4096;                // the samples of one capture cycle
inline constexpr int kRecordBytes = kCaptureBytes + 2;    // a capture and CR LF
inline constexpr int kRecordingBlockBytes = 2048;         // one channel buffer of a recording
inline constexpr int kSimulationHeaderBytes = 20;
inline constexpr int kSimulationSamples = 1024;
inline constexpr int kSimulationBytes = kSimulationHeaderBytes + 2 * kSimulationSamples; // what a reader needs
inline constexpr int kChannelBuffers = 33;
inline constexpr qint64 kLoadableDataBytes = 2000;

// The 18-character name a capture started at `when` records into, such as
// S070707143005B.TRX: "S" for the two analogue channels (Scope or
// Spectrum), "D" for the logic lines (Digital), then month, day, year, hour, minutes and
// seconds in two digits each. The order never follows the locale.
QString recordingFileName(const QDateTime &when, DisplayPathKind mode);

// A capture file is judged by its length less the CR LF that closes a
// recording; counts below 4 (files of a few bytes) are taken as 0.
qint64 dataByteCount(qint64 fileLength);
bool isLoadable(qint64 dataByteCount);

enum class CaptureKind { Recording, Simulation, Other };

// The kind by the last four characters of the full path, in any case.
CaptureKind captureKindOfPath(const QString &fullPath);

struct FileMeasure
{
    qint64 dataBytes = 0;
    bool loadable = false;
    MaybeFailure failure; // the file is missing, a folder or cannot be read
};

FileMeasure measureCaptureFile(const QString &path);

// Whether a recording could be made or added to at path, found out without
// making a file: the path is no folder, pipe or device, and the file (or,
// when it is missing, its folder) can be written.
MaybeFailure checkRecordingPlace(const QString &path);
// What the user is told when checkRecordingPlace refused the recording
// named name in folder, before anything was captured.
QString recordingNotStartedMessage(const QString &name, const QString &folder, const Failure &refusal);

// The name of the recording a capture started one second after the one of
// `name` would get: S070707143059B.TRX gives S070707143100B.TRX, and the
// seconds roll over into the minute, the hour, the day and the year as a
// clock's do. Empty for a name that recordingFileName does not make, or
// whose digits are no date and time.
QString nextRecordingFileName(const QString &name);

// How many names a recording held by another writer may move on, one second
// at a time, before the open gives up: far more than the captures anyone
// starts at once in one folder.
inline constexpr int kRecordingNameTries = 60;

enum class WriterLock {
    Held,          // this open of the file is its one writer until it is closed
    HeldElsewhere, // another open of the file holds it, in this process or another
    Unavailable,   // the file system keeps no locks; the file is written without one
};

// Takes the exclusive writer's lock on an open file without waiting. It is
// advisory: it keeps out the writers and menders of recordings, which all
// take it, and no reader.
WriterLock lockAsOnlyWriter(QFileDevice &file);

// The file a running capture records into, opened at its first record. A
// name that exists already (a second Start within the same second) is added
// to, never truncated: its records are whole and of the kind the name gives.
// A recording has one writer at a time: the open takes the writer's lock, so
// that two captures never mix their records in one file. It only ever holds
// whole records: a torn last record, left by a crash in the middle of a
// write, is cut off when the file is opened; a record goes out in one write
// of an unbuffered file; and when that write fails (a full disk) the file is
// cut back to where that write began and closed, so that what was recorded
// stays readable.
class RecordingFile
{
public:
    RecordingFile() = default;
    RecordingFile(const RecordingFile &) = delete;
    RecordingFile &operator=(const RecordingFile &) = delete;

    // Opens the file for appending, making it when it is missing; closes a
    // file still open first. On failure no file is open; a file that another
    // writer holds fails with recordingHeldElsewhere() and is left as it is.
    MaybeFailure open(const QString &path);
    // The same, except that where another writer holds a file of a name the
    // program gives its recordings, the names of the following seconds are
    // tried in turn (kRecordingNameTries at most); fileName() tells which
    // one was opened.
    MaybeFailure openUnheld(const QString &path);

    // Appends the capture and CR LF. A capture of any size other than
    // kCaptureBytes is refused and nothing is written (the file stays open);
    // with no file open the append fails too.
    MaybeFailure append(const QByteArray &capture);

    // Does nothing when no file is open.
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    // The path last given to, or chosen by, an open.
    QString fileName() const { return m_file.fileName(); }

    // The underlying file, so that the error reporting can tell it apart
    // from the other open files; it lives as long as this object.
    QFileDevice *device() { return &m_file; }

    // The records appended since the file was last opened; kept after the
    // close, so that the end of a capture can still tell how many went in.
    qint64 recordCount() const { return m_recordCount; }
    // The whole records the file holds: those found at opening and those
    // appended since.
    qint64 recordsInFile() const { return m_keptBytes / kRecordBytes + m_recordCount; }

private:
    QFile m_file;
    qint64 m_keptBytes = 0; // the whole records found at opening
    qint64 m_recordCount = 0;
};

// Whether a file name is one that recordingFileName makes.
bool isRecordingFileName(const QString &name);

// How an open of a recording fails when another writer holds the file.
Failure recordingHeldElsewhere();

// A kill in the middle of a record's write can leave a torn last record: the
// system copies a write page by page, and a record is longer than a page, so
// no write can be made whole from inside the process that is killed. The
// recordings of the folder (by the names the program gives them; files named
// otherwise are the user's and never touched) are cut back to their whole
// records. A recording that another writer holds is left alone: its torn
// tail is a record being written at this moment. Returns the names of the
// files that were cut.
QStringList mendTornRecordings(const QString &folder);
// The same for one file of a folder: true when it was a torn recording and
// has been cut back.
bool mendTornRecording(const QFileInfo &file);

struct RecordingBlocks
{
    std::vector<QByteArray> blocks; // each exactly kRecordingBlockBytes long
    MaybeFailure failure;           // the blocks read before it are kept
};

// Whole blocks from the start of a recording, one per channel buffer, at most
// maxBlocks; a trailing part shorter than a block is not a block. Blocks take
// no notice of records: from the third block on, the CR LF of the records lie
// inside them. Only what is kept is read, so a huge file is not read whole.
RecordingBlocks readRecordingBlocks(const QString &path, int maxBlocks);

struct SimulationSamples
{
    QByteArray samples; // kSimulationSamples bytes, or empty on failure
    MaybeFailure failure;
};

// The samples of a simulation file: after the 20-byte header come 1024
// two-byte entries whose second byte is the sample. A file too short for all
// of them fails with "input past end of file".
SimulationSamples readSimulationSamples(const QString &path);

} // namespace tracory
