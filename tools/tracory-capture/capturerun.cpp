// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturerun.h"

#include "capturesettings.h"
#include "exitcodes.h"
#include "interruption.h"
#include "linedrain.h"
#include "standardoutput.h"
#include "core/failures/erroradvice.h"
#include "core/files/capturefile.h"
#include "core/files/recordingnote.h"
#include "core/files/textfile.h"
#include "core/unit/halvoserial.h"
#include "core/unit/unitspeeds.h"
#include "core/files/windowsapi.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace tracory {

namespace {

// Runs one capture job from settings to final report. exec goes through the steps in order, each
// returning an exit code, and only kExitDone lets the next step begin; closing the port and
// reporting happen at every end. Three paths carry the state between steps: m_recordingPath is
// where the records are now, m_replaceTarget is an old file still waiting to be replaced, and
// m_resultPath is what the user is told at the end. The recording's place is settled before the
// port is opened. Messages go to standard error through say, which leaves standard output for the
// path alone.
bool isTerminal(std::FILE *stream)
{
#ifdef Q_OS_WIN
    return ::_isatty(::_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) == 1;
#endif
}

// Asked of the file system itself: the permission bits of a folder on a
// read-only mount still say it can be written, and as root every folder
// seems writable.
bool onReadOnlyFileSystem(const QString &folder)
{
#ifdef Q_OS_UNIX
    struct statvfs system = {};
    // A folder that cannot be asked about counts as writable here; checkRecordingPlace comes later
    // and tests the place itself.
    return ::statvfs(QFile::encodeName(folder).constData(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

// The file an output stands for: through a link, the file it points to, so
// that the link stays as it is.
QString fileBehind(const QString &output)
{
    const QFileInfo info(output);
    // exists() follows the link, so one that points nowhere fails the test and the link's own path
    // is returned; canonicalFilePath() would be empty for it.
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : output;
}

// Puts the file at from in the place of the one at to, in one step; false
// with errno set when it cannot.
bool replaceByRename(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // rename() there never replaces a file.
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    if (::MoveFileExW(reinterpret_cast<const wchar_t *>(nativeFrom.utf16()),
                      reinterpret_cast<const wchar_t *>(nativeTo.utf16()), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // putInPlace reads the reason from errno, which MoveFileExW does not set, so the two refusals
    // of access become EACCES and the rest EIO.
    errno = ::GetLastError() == ERROR_ACCESS_DENIED || ::GetLastError() == ERROR_SHARING_VIOLATION ? EACCES : EIO;
    return false;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

QString records(qint64 count)
{
    return QStringLiteral("%1 whole %2").arg(count).arg(count == 1 ? QStringLiteral("record") : QStringLiteral("records"));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

CaptureRun::CaptureRun(const CaptureRequest &request)
    : m_request(request),
      m_serial(QDir(request.settingsDir).absolutePath()),
      m_engine(m_model, m_serial, m_openFiles),
      m_progress(stderr, request.progress || isTerminal(stderr), isTerminal(stderr))
{
    m_engine.notes().setProgram(QStringLiteral("tracory-capture"), {});
    m_engine.notes().setGivenRate(request.rateHz);
}

int CaptureRun::exec()
{
    int code = prepare();
    if (code == kExitDone) {
        // Started before the port is opened, so --duration also covers draining and the
        // configuration exchange.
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
        // A failed export outranks an earlier end: after a lost link the run returns
        // kExitExportFailed, not kExitLinkLost. A successful one leaves the earlier code alone.
        if (exported != kExitDone)
            code = exported;
    }
    return reportEnd(code);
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
    // Made once and passed on, because the name holds the time: a second call could give another
    // name within the same run.
    const QString programName = recordingFileName(QDateTime::currentDateTime(), m_model.Mode());
    if (!m_request.outputAsGiven.isEmpty()) {
        say(QStringLiteral("note: %1 is recorded as %2: a recording's name begins with the letter of its kind (S for "
                           "Scope and Spectrum, D for Digital), and tracory-export reads the kind from it")
                .arg(m_request.outputAsGiven, QFileInfo(m_request.output).fileName()));
    }
    chooseOutput(programName);
    // An empty m_output means the program's own name, which may be added to when it exists, so
    // there is nothing to refuse.
    if (!m_output.isEmpty()) {
        if (const int code = checkOutput(); code != kExitDone)
            return code;
    }
    for (const QString &note : takeOverLeftScratch(m_placeFolder))
        say(QStringLiteral("note: ") + note);
    return placeRecording(programName);
}

void CaptureRun::chooseOutput(const QString &programName)
{
    if (m_request.exportFormat) {
        const QString output = m_request.output.isEmpty() ? QFileInfo(programName).completeBaseName()
                                                                + QLatin1Char('.') + formatName(*m_request.exportFormat)
                                                          : m_request.output;
        m_output = QFileInfo(output).absoluteFilePath();
        // The recording is made beside the output under the program's name
        // for it, which says its kind.
        m_placeFolder = QFileInfo(m_output).absolutePath();
        m_recordingName = programName;
    } else if (!m_request.output.isEmpty()) {
        m_output = QFileInfo(m_request.output).absoluteFilePath();
        // The folder of the linked file, not of the link: the scratch folder is made there, so the
        // later rename stays inside one file system.
        m_placeFolder = QFileInfo(fileBehind(m_output)).absolutePath();
        m_recordingName = QFileInfo(m_output).fileName();
    } else {
        m_placeFolder = QDir::currentPath();
        m_recordingName = programName;
    }
}

int CaptureRun::checkOutput()
{
    const QFileInfo output(m_output);
    // Never replaced, not even with --force: writing a file in the place of
    // a device or a pipe would take it from everyone who uses it.
    if (const MaybeFailure refused = refuseNonRegularFile(m_output)) {
        say(QStringLiteral("%1 is no file that a recording or export can replace: %2. Capturing has not started.")
                .arg(native(m_output), output.isDir() ? QStringLiteral("it is a folder") : refused->description));
        return kExitRecordingFailed;
    }
    // isSymLink() is asked too because exists() is false for a link that points nowhere, and such
    // a link also needs --force.
    if ((output.exists() || output.isSymLink()) && !m_request.force) {
        say(QStringLiteral("%1 exists; --force replaces it").arg(native(m_output)));
        return kExitUsage;
    }
    return kExitDone;
}

int CaptureRun::placeRecording(const QString &programName)
{
    // As Start does: a place where no recording can be made stops the run
    // before the unit is asked for anything.
    if (onReadOnlyFileSystem(m_placeFolder)) {
        say(recordingNotStartedMessage(m_recordingName, m_placeFolder,
                                       Failure{FailureNumber::kPathFileAccess, QStringLiteral("Read-only file system")}));
        return kExitRecordingFailed;
    }
    // A link that points nowhere is replaced itself, as a file would be.
    const bool replacing = !m_request.exportFormat && m_request.force
                           && (QFileInfo::exists(fileBehind(m_output)) || QFileInfo(m_output).isSymLink());
    // An export needs the recording only as its source, and a replacement must not touch the old
    // file yet, so both record into a scratch folder. With --force but nothing at the output, the
    // recording is made directly in its place.
    if (m_request.exportFormat || replacing) {
        m_scratch = std::make_unique<ScratchFolder>(m_placeFolder);
        if (!m_scratch->isValid()) {
            say(QStringLiteral("no room for the recording in %1: %2").arg(native(m_placeFolder), m_scratch->errorString()));
            return kExitRecordingFailed;
        }
        m_recordingPath = m_scratch->filePath(programName);
        // The old file stays whole until a record has come to replace it.
        if (replacing)
            m_replaceTarget = fileBehind(m_output);
    } else {
        m_recordingPath = m_output.isEmpty() ? QDir(m_placeFolder).absoluteFilePath(programName) : m_output;
    }
    // For an export this names the output although the records go to the scratch folder; a failure
    // later sets it to where the records really are.
    m_resultPath = m_output.isEmpty() ? m_recordingPath : m_output;
    if (auto failure = checkRecordingPlace(m_recordingPath)) {
        say(recordingNotStartedMessage(m_recordingName, QFileInfo(m_recordingPath).absolutePath(), *failure));
        return kExitRecordingFailed;
    }
    m_engine.setRecording(m_recordingName, m_recordingPath);
    return kExitDone;
}

int CaptureRun::openAndConfigure()
{
    if (auto failure = m_engine.openPort()) {
        say(failure->description
            + (failure->number == FailureNumber::kPermissionDenied
                   ? QStringLiteral(". End that program, or name another port with --port. ")
                   : QStringLiteral(". Check that the unit is connected, or name its port with --port. "))
            + QStringLiteral("Capturing has not started."));
        return kExitPortUnavailable;
    }
    drain();
    // drain reports nothing back, so a link lost while draining is asked of the port itself.
    if (const MaybeFailure failure = m_serial.linkFailure())
        return linkLost(*failure);
    const ConfigurationOutcome outcome = m_engine.sendConfiguration();
    if (!outcome.ok) {
        if (outcome.linkFailure)
            return linkLost(*outcome.linkFailure);
        say(configurationFailureMessage(outcome).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // No reply at all at a speed other than the start speed hints at a wrong speed. In the
        // text %1 stands twice, and the first arg() fills both.
        if (outcome.reply.isEmpty() && m_engine.lineSpeed() != kUnitStartSpeed)
            say(QStringLiteral("The unit listens at %1 baud after it is switched on; this run talked to it at %2 "
                               "baud (try --speed %1).")
                    .arg(kUnitStartSpeed)
                    .arg(m_engine.lineSpeed()));
        return kExitConfigurationFailed;
    }
    return kExitDone;
}

void CaptureRun::drain()
{
    // A run cut off in the middle of a block (killed, or the window's
    // program ended) leaves the unit sending its rest, which would stand
    // for the echo of "S".
    const DrainOutcome drained = drainLine(m_serial);
    if (drained.bytes > 0)
        say(QStringLiteral("note: the unit was still sending when the run began; %1 bytes were thrown away before "
                           "the configuration exchange")
                .arg(drained.bytes));
    // Not fatal: the outcome of the exchange decides. When the link has failed the note is left
    // out, as openAndConfigure reports that.
    if (!drained.quiet && !m_serial.linkFailure())
        say(QStringLiteral("note: the unit did not fall quiet; the configuration exchange goes ahead"));
}

int CaptureRun::captureAll()
{
    // The end is tested only between fetches, so a run with --duration 60 may last longer, by the
    // fetch that was under way at 60 seconds.
    while (!reachedTheEnd()) {
        if (interruptionRequested()) {
            m_interrupted = true;
            break;
        }
        // Passing the run itself lets waiting look for Ctrl+C while the fetch is still going on.
        const FetchResult fetched = m_engine.fetch(this);
        if (fetched.status == FetchStatus::LinkFailed)
            return linkLost(*fetched.linkFailure);
        if (fetched.status == FetchStatus::Stopped) {
            m_interrupted = true;
            break;
        }
        if (fetched.status != FetchStatus::Captured) {
            if (const int code = missed(fetched.status))
                return code;
            continue;
        }
        // Only failures in a row count: with 3 retries, three misses, a capture and three more
        // misses do not end the run.
        m_misses = 0;
        if (!fetched.noteProblem.isEmpty())
            say(QStringLiteral("note: ") + fetched.noteProblem);
        if (!fetched.recordingNote.isEmpty()) {
            say(fetched.recordingNote);
            // The engine may have moved to another file, so its path is taken over; the reported
            // path follows only when the user named no output.
            m_recordingPath = m_engine.recordingPath();
            if (m_output.isEmpty())
                m_resultPath = m_recordingPath;
        }
        // Tested before m_records is raised, so a capture that could not be recorded is not
        // counted in the final report.
        if (!fetched.recordingProblem.isEmpty()) {
            say(fetched.recordingProblem);
            return kExitRecordingFailed;
        }
        ++m_records;
        if (const int code = putInPlace(); code != kExitDone)
            return code;
        m_progress.show(progressPoint());
    }
    return kExitDone;
}

void CaptureRun::waiting()
{
    const int interruptions = interruptionCount();
    // The flags make each message appear once however often this is called. The first interruption
    // lets the fetch finish, and captureAll ends the loop after it; the second asks the engine to
    // stop. If both came between two calls, both messages are shown.
    if (interruptions >= 1 && !m_toldFinishing) {
        m_toldFinishing = true;
        say(QStringLiteral("Finishing the capture in hand, then stopping; Ctrl+C again stops at once, without it"));
    }
    if (interruptions >= 2 && !m_stoppingNow) {
        m_stoppingNow = true;
        say(QStringLiteral("Stopping at once: the capture in hand is dropped, the whole records so far are kept"));
        m_engine.requestStop();
    }
}

int CaptureRun::putInPlace()
{
    // Does its work after the first record only; once the old file is replaced, or when there was
    // none to replace, it returns here.
    if (m_replaceTarget.isEmpty())
        return kExitDone;
    errno = 0;
    if (!replaceByRename(m_recordingPath, m_replaceTarget)) {
        const Failure failure = fileFailure(errno, m_replaceTarget);
        // Without this the scratch folder would go with the run, and the captured record with it.
        m_scratch->keep();
        m_resultPath = m_recordingPath;
        say(QStringLiteral("%1 cannot be replaced: %2. The first capture is kept in %3. Capturing has stopped.")
                .arg(native(m_replaceTarget), failure.description, native(m_recordingPath)));
        return kExitRecordingFailed;
    }
    if (!moveNoteAlong(m_recordingPath, m_replaceTarget))
        say(QStringLiteral("note: the recording's note could not follow it to %1").arg(native(notePathOf(m_replaceTarget))));
    // The engine goes on appending to the file it holds open, now in its place.
    m_recordingPath = m_replaceTarget;
    // Cleared so that the next record does not try to rename a file that has already moved; the
    // engine then learns the new path.
    m_replaceTarget.clear();
    m_engine.setRecording(m_recordingName, m_recordingPath);
    return kExitDone;
}

int CaptureRun::exportCaptures()
{
    ExportRequest request;
    request.input = m_recordingPath;
    request.output = m_output;
    request.format = m_request.exportFormat;
    request.force = m_request.force;
    request.rateHz = m_request.rateHz;
    const ExportOutcome outcome = exportRecording(request);
    if (outcome.done()) {
        for (const QString &told : outcome.told)
            say(told);
    }
    for (const QString &warning : outcome.warnings)
        say(QStringLiteral("warning: ") + warning);
    if (outcome.status != ExportStatus::Done) {
        say(outcome.message);
        // The recording still lies in the scratch folder, so it has to be moved out, or the folder
        // kept, before the run ends.
        keepRecording();
        return kExitExportFailed;
    }
    return kExitDone;
}

void CaptureRun::keepRecording()
{
    // Moved within one file system, so a full disk does not stop it; a name
    // that is taken is never replaced.
    const QString kept = QDir(m_placeFolder).filePath(QFileInfo(m_recordingPath).fileName());
    // exists() misses a link that points nowhere, hence the second test. If the name is taken or
    // the move fails, the recording stays in the scratch folder, which is then kept.
    if (!QFileInfo(kept).exists() && !QFileInfo(kept).isSymLink() && QFile::rename(m_recordingPath, kept)) {
        moveNoteAlong(m_recordingPath, kept);
        m_resultPath = kept;
    } else {
        m_scratch->keep();
        m_resultPath = m_recordingPath;
    }
    say(QStringLiteral("The captures are kept as the recording %1, which tracory-export can write later")
            .arg(native(m_resultPath)));
}

bool CaptureRun::reachedTheEnd() const
{
    if (m_request.count)
        return m_records >= *m_request.count;
    // elapsed() counts milliseconds, so --duration 1.5 ends at 1500. With neither option the
    // answer is always no, and only an interruption or a failure ends the loop.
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
    // With --retries 3 the misses 1, 2 and 3 return 0 and the fourth ends the run; with 0 the
    // first one does.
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

int CaptureRun::reportEnd(int code)
{
    if (m_records == 0) {
        if (code == kExitDone)
            say(QStringLiteral("Stopped before the first capture; no recording was made"));
        return code;
    }
    const QString path = native(m_resultPath);
    // A failure code comes first, so an interrupted run whose export then failed reads kept, not
    // stopped by request.
    const QString how = code != kExitDone ? QStringLiteral("kept") : m_interrupted ? QStringLiteral("stopped by request")
                                                                              : QStringLiteral("done");
    say(QStringLiteral("%1 in %2 (%3)").arg(records(m_records), path, how));
    if (const QString failure = writeStandardOutput(path.toLocal8Bit() + '\n'); !failure.isEmpty()) {
        say(QStringLiteral("the path %1 cannot be written to standard output: %2").arg(path, failure));
        // An earlier failure says more about the run.
        if (code == kExitDone)
            code = kExitStandardOutputFailed;
    }
    return code;
}

ProgressPoint CaptureRun::progressPoint() const
{
    return {m_records, m_clock.elapsed() / 1000.0, m_request.count, m_request.duration};
}

void CaptureRun::say(const QString &text)
{
    // The progress line is taken away first, or the message would be written onto its end.
    m_progress.clear();
    std::fprintf(stderr, "tracory-capture: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace tracory
