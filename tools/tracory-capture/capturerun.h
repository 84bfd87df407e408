// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "captureoptions.h"
#include "progress.h"
#include "scratchfolder.h"
#include "core/files/openfiles.h"
#include "core/model/tracorymodel.h"
#include "link/captureengine.h"
#include "link/qtserial.h"

#include <QElapsedTimer>

#include <memory>

namespace tracory {

// One run of tracory-capture: the settings, the port, the configuration
// exchange, then fetches until the count or the time is reached or an
// interruption comes, each capture recorded whole by the window's own
// capture engine. Messages go to standard error, the path of the file that
// holds the captures to standard output.
class CaptureRun : private LineWaiter
{
public:
    explicit CaptureRun(const CaptureRequest &request);

    // The exit code (exitcodes.h).
    int exec();

private:
    int prepare();
    int prepareRecording();
    // Where the run writes: the output as the user will find it, the folder
    // its recording is made in, the name its messages give it.
    void chooseOutput(const QString &programName);
    int checkOutput();
    int placeRecording(const QString &programName);
    int openAndConfigure();
    void drain();
    int captureAll();
    // At the first record: the recording made beside an output that --force
    // replaces goes into its place.
    int putInPlace();
    // With an export format: the captures recorded so far, out in that format.
    int exportCaptures();
    // The export failed: the recording it was made from is kept.
    void keepRecording();
    bool reachedTheEnd() const;
    // A fetch that brought no capture; the code to end with once too many
    // came in a row, else 0.
    int missed(FetchStatus status);
    int linkLost(const Failure &failure);
    // Tells how the run ended and prints the path; the code to end with.
    int reportEnd(int code);
    ProgressPoint progressPoint() const;
    void say(const QString &text);
    // Told while a fetch waits on the line: an interruption is seen there.
    void waiting() override;

    CaptureRequest m_request;
    TracoryModel m_model;
    OpenFiles m_openFiles;
    QtSerial m_serial;
    CaptureEngine m_engine;
    ProgressLine m_progress;
    QElapsedTimer m_clock;
    // The --output, absolute (with an export format also its default name);
    // empty when the recording takes the program's name in the current folder.
    QString m_output;
    // The folder the recording is made in, and where what the run leaves goes.
    QString m_placeFolder;
    QString m_recordingName;  // as the engine's messages name it
    QString m_recordingPath;  // where the engine records now
    QString m_replaceTarget;  // the file the recording replaces at its first record; empty: none
    QString m_resultPath;     // the file that holds the captures, told at the end
    std::unique_ptr<ScratchFolder> m_scratch;
    qint64 m_records = 0;
    int m_misses = 0;
    bool m_interrupted = false;
    bool m_toldFinishing = false;
    bool m_stoppingNow = false;
};

} // namespace tracory
