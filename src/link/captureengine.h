// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/files/capturefile.h"
#include "core/files/recordingnotekeeper.h"
#include "core/model/capture.h"
#include "core/unit/protocol.h"

#include <QObject>
#include <QString>

namespace tracory {

class HalvoSerial;
class LineWaiter;
class OpenFiles;
class TracoryModel;

// What became of one fetch.
struct FetchResult
{
    FetchStatus status = FetchStatus::NotReady;
    MaybeFailure linkFailure; // LinkFailed: what the port said
    // Captured with Save Mode on: what to tell the user when the capture
    // could not be recorded; empty when it was, or when nothing records.
    QString recordingProblem;
    // The capture opened the recording under another name than the one
    // given, which another program was writing: what to tell the user.
    QString recordingNote;
    // The recording's note (recordingnote.h) could not be written: what to
    // tell the user, once a recording; the captures are recorded still.
    QString noteProblem;
};

// The exchanges of a live capture over the main line: the port, the
// configuration exchange, the fetch of sixteen blocks, and the recording of
// each capture while Save Mode is on. It knows no window: each complete
// capture leaves it as one value through captureReady, and whoever runs it
// decides what a failure shows.
class CaptureEngine : public QObject, private FetchWatcher
{
    Q_OBJECT
public:
    CaptureEngine(TracoryModel &model, HalvoSerial &serial, OpenFiles &openFiles, QObject *parent = nullptr);
    ~CaptureEngine() override;

    // Opens the port ComPort names, at the line speed in force when it is one
    // the unit knows, and empties its input.
    MaybeFailure openPort();
    // Ends the recording and closes the port.
    void closePort();
    // The line speed the port was last set to.
    double lineSpeed() const;

    // "S", the register byte, the pots and the mode byte, each echoed, on the
    // port ComPort names.
    ConfigurationOutcome sendConfiguration();

    // One fetch. A complete capture is first recorded (Save Mode on), then
    // delivered through captureReady before this returns. The waiter, when
    // given, is told while the fetch waits on the line.
    FetchResult fetch(LineWaiter *waiter = nullptr);
    // Ends the fetch under way before its next block (Stopped), as if that
    // block had come bad: nothing of it is delivered or recorded. Meant for a
    // waiter, the only one who runs while a fetch does.
    void requestStop();

    // Names the recording of the captures to come; the file itself is made at
    // the first record, so that a run that records nothing leaves none. Beside
    // it goes its note, which tells how each record was made. When
    // another program is writing a file of that name, the captures go to the
    // next free name of the seconds after it (RecordingFile::openUnheld).
    void setRecording(const QString &name, const QString &path);
    void closeRecording();
    // The recordings' notes: the program they name (by default the
    // application's), and a sample rate known otherwise than from the grid.
    RecordingNoteKeeper &notes() { return m_notes; }
    const RecordingFile &recording() const { return m_recording; }
    // The recording's name and path: those given, or once it is open, those
    // of the file being written.
    QString recordingName() const { return m_recordingName; }
    QString recordingPath() const { return m_recordingPath; }

Q_SIGNALS:
    // The unit said it is ready: its blocks are being read.
    void fetching();
    // So many of the capture's blocks are in, of kBlockCount.
    void blockFetched(int blocks);
    // A complete capture: the mode it was taken in and its 4096 samples.
    void captureReady(const Capture &capture);
    // The recording file was opened at its first record, under `name`; that
    // is another name than `wantedName` when another program was writing
    // the file of that one.
    void recordingOpened(const QString &name, const QString &wantedName);

private:
    void ready() override;
    void blockRead(int blocks) override;
    bool stopRequested() override;

    // Opens the recording at its first record, then appends; what to tell the
    // user when that failed, else nothing. A recording opened under another
    // name sets `note`.
    QString recordCapture(const QByteArray &capture, QString &note);
    MaybeFailure openRecording(QString &note);

    TracoryModel &m_model;
    HalvoSerial &m_serial;
    OpenFiles &m_openFiles;
    RecordingFile m_recording;
    RecordingNoteKeeper m_notes;
    // The front end the unit was last sent: what the records that follow are made with.
    std::optional<FrontEndSent> m_sent;
    QString m_recordingName;
    QString m_recordingPath;
    bool m_stopRequested = false;
};

} // namespace tracory
