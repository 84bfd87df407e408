#pragma once

#include "captureoptions.h"
#include "progress.h"
#include "core/files/openfiles.h"
#include "core/model/tracorymodel.h"
#include "link/captureengine.h"
#include "link/qtserial.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

namespace tracory {

// One run of tracory-capture: the settings, the port, the configuration
// exchange, then fetches until the count or the time is reached or an
// interruption comes, each capture recorded whole by the window's own
// capture engine. Messages go to standard error, the recording's path to
// standard output.
class CaptureRun
{
public:
    explicit CaptureRun(const CaptureRequest &request);

    // The exit code (exitcodes.h).
    int exec();

private:
    int prepare();
    int prepareRecording();
    int openAndConfigure();
    int captureAll();
    // With an export format: the captures recorded so far, out in that format.
    int exportCaptures();
    bool reachedTheEnd() const;
    // A fetch that brought no capture; the code to end with once too many
    // came in a row, else 0.
    int missed(FetchStatus status);
    int linkLost(const Failure &failure);
    void reportEnd(int code);
    ProgressPoint progressPoint() const;
    void say(const QString &text);

    CaptureRequest m_request;
    TracoryModel m_model;
    OpenFiles m_openFiles;
    QtSerial m_serial;
    CaptureEngine m_engine;
    ProgressLine m_progress;
    QElapsedTimer m_clock;
    QString m_recordingPath;
    // With an export format: the file written, and the folder beside it that
    // holds the recording on its way there.
    QString m_exportPath;
    std::unique_ptr<QTemporaryDir> m_scratch;
    qint64 m_records = 0;
    int m_misses = 0;
    bool m_interrupted = false;
};

} // namespace tracory
