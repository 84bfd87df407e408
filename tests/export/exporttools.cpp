// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporttools.h"

#include "core/files/capturefile.h"
#include "emulatorprocess.h"
#include "recordings.h"
#include "ui/picturebox.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tracory {

namespace {

// The position is mapped through all the parents up to the window, so a control nested in others
// still gets its rectangle in window coordinates, which grab() expects.
QRect areaIn(const QWidget &window, const QWidget &control)
{
    return {control.mapTo(&window, QPoint(0, 0)), control.size()};
}

} // namespace

// Uniting rectangles gives the one that encloses them, so for Spectrum and Digital whatever lies
// between the controls is in the picture too. For path 2 the area starts as a null rectangle,
// which adds nothing to the union.
QImage grabPath(TracoryMain &main, int path)
{
    const MainControls &ui = main.controls();
    QRect area;
    if (path == 0)
        area = areaIn(main, *ui.Picture1);
    if (path == 1)
        area = areaIn(main, *ui.Picture1) | areaIn(main, *ui.Picture5) | areaIn(main, *ui.Picture3);
    if (path == 2) {
        for (const PictureBox *strip : ui.Picture4)
            area |= areaIn(main, *strip);
    }
    // A fixed pixel format, so that a comparison of images does not depend on the format the
    // pixmap came in.
    return main.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// False when the variable is unset, as it then reads as an empty string.
bool exportToolIsWindows()
{
    return qEnvironmentVariable("TRACORY_EXPORT_TOOL_OS") == QLatin1String("windows");
}

// A variable that is set but empty counts as unset.
QString exportTool()
{
    const QString other = qEnvironmentVariable("TRACORY_EXPORT_TOOL");
    return other.isEmpty() ? QStringLiteral(TRACORY_EXPORT_PATH) : other;
}

// Works line by line: empty lines go, and each line kept gets a line break, even if the last had
// none. "tracory-export: rate 8000 Hz" is dropped, "tracory-export: warning: ..." stays.
QByteArray ToolRun::errBeyondUnits() const
{
    static const QRegularExpression kUnitsLine(
        QStringLiteral("^tracory-export: (rate [0-9]+ Hz|volts |sigrok-cli and PulseView read only)"));
    QByteArray kept;
    for (const QByteArray &line : err.split('\n')) {
        if (!line.isEmpty() && !kUnitsLine.match(QString::fromUtf8(line)).hasMatch())
            kept += line + '\n';
    }
    return kept;
}

ToolRun runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    ToolSetting setting;
    setting.folder = folder;
    return runTool(program, arguments, setting);
}

ToolRun runTool(const QString &program, const QStringList &arguments, const ToolSetting &setting)
{
    QProcess process;
    process.setProgram(program == QLatin1String("tracory-export") ? exportTool()
                                                                   : QStandardPaths::findExecutable(program));
    process.setArguments(arguments);
    if (!setting.folder.isEmpty())
        process.setWorkingDirectory(setting.folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Names are removed before others are set, so a name in both lists ends up set.
    for (const QString &name : setting.unset)
        environment.remove(name);
    // Split at the first = only, so the value may hold more of them: "A=b=c" sets A to "b=c".
    for (const QString &pair : setting.environment)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    if (!setting.standardOutputFile.isEmpty())
        process.setStandardOutputFile(setting.standardOutputFile);
    process.start();
    ToolRun run;
    // Also false when the program could not be started, for instance because it is not on the
    // PATH. The exit code then stays -1, and err names the program.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish: " + program.toUtf8();
        return run;
    }
    // A program ended by a signal has no exit code of its own and is reported as -1, which the
    // SIGKILL test relies on.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Standard output is kept byte for byte, since it may be binary. A test that needs plain line
    // ends in text converts them itself.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // A Windows console program ends its message lines with CR LF.
    if (exportToolIsWindows() && program == QLatin1String("tracory-export"))
        run.err.replace("\r\n", "\n");
    return run;
}

// The tool's path travels in the environment, so a command line that quotes "$EXPORT" works
// whatever characters the path holds.
ToolRun runShell(const QString &commandLine, const QString &folder)
{
    ToolSetting setting;
    setting.folder = folder;
    setting.environment = {QStringLiteral("EXPORT=") + exportTool()};
    return runTool(QStringLiteral("sh"), {QStringLiteral("-c"), commandLine}, setting);
}

QByteArray sigrokSamples(const QStringList &input, QByteArray *err)
{
    // err is written on success as well as on failure, so it must not be null.
    const ToolRun run = runTool(QStringLiteral("sigrok-cli"), input + QStringList{"-O", "binary"});
    *err = run.err;
    if (run.exitCode != 0)
        return {};
    QByteArray bytes = run.out;
    // Removes through the first line break: "META ...\n" followed by samples leaves the samples
    // alone. Other output is returned untouched.
    if (bytes.startsWith("META "))
        bytes.remove(0, bytes.indexOf('\n') + 1);
    return bytes;
}

bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString recordFromEmulator(const CurrentFolder &folder, int path, int records, const QStringList &more)
{
    // The emulator is a local object, so it outlives the capture that talks to it and is gone once
    // the path is returned.
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
    if (!emulator.isReady())
        return {};
    // Any path but 2 is treated as Scope, here and in the --path option below; the two must agree.
    const QString name = path == 2 ? QStringLiteral("D070707143007B.TRX") : QStringLiteral("S070707143005B.TRX");
    QProcess capture;
    capture.setWorkingDirectory(folder.path());
    capture.start(QStringLiteral(TRACORY_CAPTURE_PATH),
                  QStringList{"--port", "Com2", "--path", path == 2 ? "digital" : "scope", "--count",
                              QString::number(records), "-o", name}
                      + more);
    // Covers a capture that did not start, took over 60 seconds, crashed or exited nonzero.
    // Callers see only the empty path.
    if (!capture.waitForFinished(60000) || capture.exitStatus() != QProcess::NormalExit || capture.exitCode() != 0) {
        capture.kill();
        capture.waitForFinished();
        return {};
    }
    return folder.file(name);
}

QByteArray samplesOf(const QByteArray &recording)
{
    QByteArray samples;
    // Only whole records are taken; a torn one at the end, shorter than kRecordBytes, is passed
    // over.
    for (qsizetype at = 0; at + kRecordBytes <= recording.size(); at += kRecordBytes)
        samples += recording.mid(at, kCaptureBytes);
    return samples;
}

void writeTwoRecordings(const CurrentFolder &folder)
{
    folder.write(kDigitalRecording, recordingOf({digitalCapture(0), digitalCapture(1)}));
    folder.write(kScopeRecording, recordingOf({analogueCapture(0), analogueCapture(1)}));
}

} // namespace tracory
