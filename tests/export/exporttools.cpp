#include "exporttools.h"

#include "core/files/capturefile.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

namespace tracory {

ToolRun runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProgram(program == QLatin1String("tracory-export") ? QStringLiteral(TRACORY_EXPORT_PATH)
                                                                   : QStandardPaths::findExecutable(program));
    process.setArguments(arguments);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start();
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish: " + program.toUtf8();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString recordFromEmulator(const CurrentFolder &folder, int path, int records)
{
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
    if (!emulator.isReady())
        return {};
    AppHarness h;
    if (h.load() != Tracory::LoadOutcome::Running)
        return {};
    h.app->main().controls().PathFunction[path]->setChecked(true);
    CaptureControl &capture = h.app->capture();
    capture.SaveMode_Click();
    h.app->main().controls().StartIt->click();
    const bool recorded = QTest::qWaitFor([&] { return capture.recording().recordCount() >= records; }, 20000);
    h.app->main().controls().StartIt->click();
    if (!recorded || !h.messenger.messages().empty())
        return {};
    return folder.file(recordingFileName(h.clock.now(), path));
}

QByteArray samplesOf(const QByteArray &recording)
{
    QByteArray samples;
    for (qsizetype at = 0; at + kRecordBytes <= recording.size(); at += kRecordBytes)
        samples += recording.mid(at, kCaptureBytes);
    return samples;
}

} // namespace tracory
