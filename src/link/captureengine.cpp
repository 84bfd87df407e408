// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/captureengine.h"

#include "core/files/openfiles.h"
#include "core/model/tracorymodel.h"
#include "core/unit/halvoserial.h"
#include "core/unit/unitspeeds.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tracory {

// Runs live captures over the serial line: it opens the port, sends the front-end settings,
// fetches captures and, with SaveFlag on, records each before emitting it. During a fetch,
// fetchCapture calls back through the private watcher methods, which pass progress on as signals
// and report a requested stop. The recording opens at its first record and stays open across
// fetches until closeRecording, closePort or the destructor ends it. The model, serial line and
// open-file list are borrowed and must outlive the engine.
CaptureEngine::CaptureEngine(TracoryModel &model, HalvoSerial &serial, OpenFiles &openFiles, QObject *parent)
    : QObject(parent), m_model(model), m_serial(serial), m_openFiles(openFiles)
{
}

CaptureEngine::~CaptureEngine()
{
    // The open-file list holds this recording's device, which must be taken off before the member
    // is destroyed.
    closeRecording();
}

MaybeFailure CaptureEngine::openPort()
{
    const AppState &state = m_model.state();
    m_serial.ReadCount = 1;
    m_serial.PortNumber = state.ComPort;
    // A speed the unit does not know leaves LineSpeed as it was, and lineSpeed() then reports that
    // earlier value.
    if (isUnitLineSpeed(state.Baudrate))
        m_serial.LineSpeed = state.Baudrate;
    m_serial.DataBits = 8;
    m_serial.ReadTimeLimit = 10;
    if (auto failure = m_serial.setPortOpen(true))
        return failure;
    // Bytes left from before the opening would otherwise be read as the start of a reply.
    m_serial.ClearInput();
    return std::nullopt;
}

void CaptureEngine::closePort()
{
    closeRecording();
    m_serial.setPortOpen(false);
}

double CaptureEngine::lineSpeed() const
{
    return m_serial.LineSpeed;
}

ConfigurationOutcome CaptureEngine::sendConfiguration()
{
    const AppState &state = m_model.state();
    m_serial.PortNumber = state.ComPort;
    ConfigurationOutcome outcome = tracory::sendConfiguration(m_serial, {state.PCBReg[0], state.Pot, pathNumber(m_model.Mode())});
    // Kept apart from the model, whose settings may change before the next send; after a failed
    // exchange the earlier value stays.
    if (outcome.ok)
        m_sent = frontEndOf(m_model);
    return outcome;
}

FetchResult CaptureEngine::fetch(LineWaiter *waiter)
{
    // A stop asked for between fetches is forgotten here and does not end the next one.
    m_stopRequested = false;
    m_serial.setWaiter(waiter);
    const FetchOutcome fetched = fetchCapture(m_serial, this);
    // The waiter belongs to the caller, so the line must not keep it past this fetch; it is
    // cleared before any return.
    m_serial.setWaiter(nullptr);
    FetchResult result{fetched.status, fetched.linkFailure, {}, {}};
    if (fetched.status != FetchStatus::Captured)
        return result;
    // A recording failure does not hold the capture back: it is still emitted below, and the
    // caller learns of the problem from the result.
    if (m_model.SaveFlag()) {
        result.recordingProblem = recordCapture(fetched.capture, result.recordingNote);
        result.noteProblem = m_notes.takeProblem();
    }
    Q_EMIT captureReady(Capture{m_model.Mode(), fetched.capture});
    return result;
}

void CaptureEngine::requestStop()
{
    // Only sets a flag; the fetch ends when it next asks stopRequested().
    m_stopRequested = true;
}

void CaptureEngine::ready()
{
    Q_EMIT fetching();
}

void CaptureEngine::blockRead(int blocks)
{
    Q_EMIT blockFetched(blocks);
}

bool CaptureEngine::stopRequested()
{
    return m_stopRequested;
}

void CaptureEngine::setRecording(const QString &name, const QString &path)
{
    // An open recording goes on in the same file; the new name and path serve the next opening and
    // the messages.
    m_recordingName = name;
    m_recordingPath = path;
    // The recording open now went there (with its note, moved by the caller).
    if (m_recording.isOpen())
        m_notes.moved(path);
}

void CaptureEngine::closeRecording()
{
    if (!m_recording.isOpen())
        return;
    // The record count and the device are taken while the recording is still open, so the close
    // comes last.
    m_notes.end(m_recording.recordsInFile());
    m_openFiles.setRunningRecording(nullptr);
    m_openFiles.untrack(m_recording.device());
    m_recording.close();
}

MaybeFailure CaptureEngine::openRecording(QString &note)
{
    if (auto failure = m_recording.openUnheld(m_recordingPath))
        return failure;
    m_openFiles.track(m_recording.device());
    m_openFiles.setRunningRecording(m_recording.device());
    // Saved first, because the name is replaced below when the file opened under another one, and
    // the signal reports both.
    const QString wantedName = m_recordingName;
    if (m_recording.fileName() != m_recordingPath) {
        note = QStringLiteral("%1 is being written by another program; recording into %2")
                   .arg(QDir::toNativeSeparators(m_recordingPath), QDir::toNativeSeparators(m_recording.fileName()));
        m_recordingPath = m_recording.fileName();
        m_recordingName = QFileInfo(m_recordingPath).fileName();
    }
    m_notes.begin(m_recordingPath, m_recording.recordsInFile(), m_model, QDateTime::currentDateTime());
    Q_EMIT recordingOpened(m_recordingName, wantedName);
    return std::nullopt;
}

QString CaptureEngine::recordCapture(const QByteArray &capture, QString &note)
{
    if (!m_recording.isOpen()) {
        if (auto failure = openRecording(note)) {
            return QStringLiteral("The recording file %1 cannot be opened in %2: %3. Capturing has stopped.")
                .arg(m_recordingName, QDir::toNativeSeparators(QFileInfo(m_recordingPath).absolutePath()),
                     failure->description);
        }
    }
    // The record is not in the file yet, hence the + 1: with 4 records there, the note describes
    // record 5. Before any successful send, the model's present settings stand in for the sent
    // ones.
    m_notes.beforeRecord(m_recording.recordsInFile() + 1, m_sent ? *m_sent : frontEndOf(m_model),
                         m_model.gridOptionInForce(),
                         QDateTime::currentDateTime());
    const MaybeFailure failure = m_recording.append(capture);
    if (!failure)
        return {};
    return QStringLiteral("The last capture could not be added to the recording file %1: %2. The recording keeps "
                          "the %3 whole captures before it. Capturing has stopped.")
        .arg(m_recordingName, failure->description)
        .arg(m_recording.recordsInFile());
}

} // namespace tracory
