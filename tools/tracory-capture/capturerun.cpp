#include "capturerun.h"

#include "capturesettings.h"
#include "exitcodes.h"
#include "interruption.h"
#include "core/failures/erroradvice.h"
#include "core/files/capturefile.h"
#include "core/unit/halvoserial.h"
#include "core/unit/unitspeeds.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tracory {

namespace {

bool isTerminal(std::FILE *stream)
{
#ifdef Q_OS_WIN
    return ::_isatty(::_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) == 1;
#endif
}

} // namespace

CaptureRun::CaptureRun(const CaptureRequest &request)
    : m_request(request),
      m_serial(QDir(request.settingsDir).absolutePath()),
      m_engine(m_model, m_serial, m_openFiles),
      m_progress(stderr, request.progress || isTerminal(stderr), isTerminal(stderr))
{
}

int CaptureRun::exec()
{
    int code = prepare();
    if (code == kExitDone) {
        m_clock.start();
        code = openAndConfigure();
    }
    if (code == kExitDone)
        code = captureAll();
    m_progress.finish();
    m_engine.closePort();
    if (m_request.exportFormat && m_records > 0) {
        // What was captured goes out even when the run ended early.
        const int exported = exportCaptures();
        if (exported != kExitDone)
            code = exported;
    }
    reportEnd(code);
    return code;
}

int CaptureRun::prepare()
{
    const SettingsOutcome settings = applySettings(m_request, m_model);
    for (const QString &note : settings.notes)
        say(QStringLiteral("note: ") + note);
    if (!settings.error.isEmpty()) {
        say(settings.error);
        return kExitUsage;
    }
    if (!settings.device.isEmpty())
        m_serial.mapPort(m_model.ComPort(), settings.device);
    return prepareRecording();
}

int CaptureRun::prepareRecording()
{
    QString name;
    if (m_request.output.isEmpty() || m_request.exportFormat) {
        name = recordingFileName(QDateTime::currentDateTime(), m_model.Mode());
        m_recordingPath = QDir::current().absoluteFilePath(name);
    }
    const QString output = m_request.exportFormat && m_request.output.isEmpty()
                               ? QFileInfo(name).completeBaseName() + QLatin1Char('.') + formatName(*m_request.exportFormat)
                               : m_request.output;
    if (!output.isEmpty()) {
        const QFileInfo info(output);
        if ((info.exists() || info.isSymLink()) && !m_request.force) {
            say(QStringLiteral("%1 exists; --force replaces it").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
            return kExitUsage;
        }
        if (!m_request.exportFormat) {
            name = info.fileName();
            m_recordingPath = info.absoluteFilePath();
        }
    }
    if (m_request.exportFormat) {
        // The recording is made beside the output, under the program's name
        // for it (which says its kind), and goes once it has been exported.
        m_exportPath = QFileInfo(output).absoluteFilePath();
        m_scratch = std::make_unique<QTemporaryDir>(QFileInfo(m_exportPath).absolutePath() +
                                                    QStringLiteral("/.tracory-capture-XXXXXX"));
        if (!m_scratch->isValid()) {
            say(QStringLiteral("no room for the recording beside %1: %2")
                    .arg(QDir::toNativeSeparators(m_exportPath), m_scratch->errorString()));
            return kExitRecordingFailed;
        }
        m_recordingPath = m_scratch->filePath(name);
    }
    // As Start does: a place where no recording can be made stops the run
    // before the unit is asked for anything.
    if (auto failure = checkRecordingPlace(m_recordingPath)) {
        say(recordingNotStartedMessage(name, QFileInfo(m_recordingPath).absolutePath(), *failure));
        return kExitRecordingFailed;
    }
    m_engine.setRecording(name, m_recordingPath);
    return kExitDone;
}

int CaptureRun::exportCaptures()
{
    ExportRequest request;
    request.input = m_recordingPath;
    request.output = m_exportPath;
    request.format = m_request.exportFormat;
    request.force = m_request.force;
    const ExportOutcome outcome = exportRecording(request);
    for (const QString &warning : outcome.warnings)
        say(QStringLiteral("warning: ") + warning);
    if (outcome.status != ExportStatus::Done) {
        say(outcome.message);
        return kExitExportFailed;
    }
    return kExitDone;
}

int CaptureRun::openAndConfigure()
{
    if (auto failure = m_engine.openPort()) {
        say(failure->description
            + QStringLiteral(". Check that the unit is connected, or name its port with --port. Capturing has not "
                             "started."));
        return kExitPortUnavailable;
    }
    const ConfigurationOutcome outcome = m_engine.sendConfiguration();
    if (!outcome.ok) {
        if (outcome.linkFailure)
            return linkLost(*outcome.linkFailure);
        say(configurationFailureMessage(outcome).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (outcome.reply.isEmpty() && m_engine.lineSpeed() != kUnitStartSpeed)
            say(QStringLiteral("The unit listens at %1 baud after it is switched on; this run talked to it at %2 "
                               "baud (try --speed %1).")
                    .arg(kUnitStartSpeed)
                    .arg(m_engine.lineSpeed()));
        return kExitConfigurationFailed;
    }
    // The old file goes only now that the unit has answered: a run that
    // cannot capture leaves it as it was.
    if (m_request.force && QFileInfo::exists(m_recordingPath) && !QFile::remove(m_recordingPath)) {
        say(QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(m_recordingPath)));
        return kExitRecordingFailed;
    }
    return kExitDone;
}

int CaptureRun::captureAll()
{
    while (!reachedTheEnd()) {
        if (interruptionRequested()) {
            m_interrupted = true;
            break;
        }
        const FetchResult fetched = m_engine.fetch();
        if (fetched.status == FetchStatus::LinkFailed)
            return linkLost(*fetched.linkFailure);
        if (fetched.status != FetchStatus::Captured) {
            if (const int code = missed(fetched.status))
                return code;
            continue;
        }
        m_misses = 0;
        if (!fetched.recordingNote.isEmpty()) {
            say(fetched.recordingNote);
            m_recordingPath = m_engine.recordingPath();
        }
        if (!fetched.recordingProblem.isEmpty()) {
            say(fetched.recordingProblem);
            return kExitRecordingFailed;
        }
        ++m_records;
        m_progress.show(progressPoint());
    }
    return kExitDone;
}

bool CaptureRun::reachedTheEnd() const
{
    if (m_request.count)
        return m_records >= *m_request.count;
    if (m_request.duration)
        return m_clock.elapsed() >= *m_request.duration * 1000.0;
    return false;
}

int CaptureRun::missed(FetchStatus status)
{
    // The window tries again at its next tick; so does the run, a few times.
    say(status == FetchStatus::NotReady
            ? QStringLiteral("The unit did not answer \"G\" with \"R\"")
            : QStringLiteral("A block from the unit came short, long or without its CR LF ending; the capture was "
                             "dropped"));
    if (++m_misses <= m_request.retries)
        return 0;
    say(QStringLiteral("The unit gave no whole capture in %1. Capturing has stopped.")
            .arg(m_misses == 1 ? QStringLiteral("1 fetch") : QStringLiteral("%1 fetches in a row").arg(m_misses)));
    return kExitNoCapture;
}

int CaptureRun::linkLost(const Failure &failure)
{
    // What the window's error report shows: the system's part, then the
    // program's (the operation under way and the advice).
    const QString context = QStringLiteral("Capturing from the unit on %1 has stopped").arg(portName(m_model.ComPort()));
    say(failure.description);
    say(QStringLiteral("Error number ") + QString::number(failure.number));
    say(context);
    say(chooseAdvice(failure.number, context, QString()));
    return kExitLinkLost;
}

void CaptureRun::reportEnd(int code)
{
    if (m_records == 0) {
        if (code == kExitDone)
            say(QStringLiteral("Stopped before the first capture; no recording was made"));
        return;
    }
    const QString path = QDir::toNativeSeparators(m_request.exportFormat ? m_exportPath : m_recordingPath);
    const QString how = code != kExitDone ? QStringLiteral("kept") : m_interrupted ? QStringLiteral("stopped by request")
                                                                              : QStringLiteral("done");
    say(QStringLiteral("%1 whole %2 in %3 (%4)")
            .arg(m_records)
            .arg(m_records == 1 ? QStringLiteral("record") : QStringLiteral("records"), path, how));
    std::fprintf(stdout, "%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
}

ProgressPoint CaptureRun::progressPoint() const
{
    return {m_records, m_clock.elapsed() / 1000.0, m_request.count, m_request.duration};
}

void CaptureRun::say(const QString &text)
{
    m_progress.clear();
    std::fprintf(stderr, "tracory-capture: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace tracory
