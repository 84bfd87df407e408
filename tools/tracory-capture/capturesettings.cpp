#include "capturesettings.h"

#include "captureoptions.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/model/settingsinforce.h"
#include "core/model/tracorymodel.h"

#include <QDir>
#include <QFileInfo>

namespace tracory {

namespace {

// The port number --port names when it is Com1 or Com2; 0 for a device.
int namedPort(const QString &port)
{
    for (int n = 1; n <= 2; ++n) {
        if (port.compare(QStringLiteral("Com%1").arg(n), Qt::CaseInsensitive) == 0)
            return n;
    }
    return 0;
}

// The record of the folder's settings file; the defaults when it has none.
SettingsRecord readRecord(const CaptureRequest &request, SettingsOutcome &outcome)
{
    const QDir folder(request.settingsDir);
    const QString path = folder.filePath(kSettingsFileName);
    if (!QFileInfo::exists(path)) {
        if (request.settingsDirGiven)
            outcome.notes << QStringLiteral("%1 has no %2: the program's default settings are used")
                                 .arg(QDir::toNativeSeparators(folder.absolutePath()), kSettingsFileName);
        return {};
    }
    const TextLines file = readTextLines(path, kSettingsLineCount);
    if (file.failure) {
        outcome.error = QStringLiteral("%1 cannot be read: %2")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), file.failure->description);
        return {};
    }
    const SettingsParse parse = parseSettings(file.lines, SettingsRecord{});
    if (!parse.rejected.isEmpty()) {
        QList<int> lines;
        for (const RejectedLine &rejected : parse.rejected)
            lines << rejected.line;
        outcome.notes << QStringLiteral("%1: %2 not accepted (%3); the defaults stand for them")
                             .arg(kSettingsFileName, describeLines(lines), parse.rejected.constFirst().failure.description);
    }
    return parse.record;
}

// The front-end choices of the command line, each as the window's control
// would make it: a gain or bias option takes its value from the calibration.
void applyFrontEnd(const CaptureRequest &request, TracoryModel &model)
{
    for (int c = 0; c < 2; ++c) {
        if (request.dcCoupled[c])
            model.setAC(c, *request.dcCoupled[c]);
        if (request.attenuated[c])
            model.setATN(c, *request.attenuated[c]);
        if (request.gainStep[c])
            model.setGainStep(c, *request.gainStep[c]);
        if (request.biasRange[c])
            model.setBiasRange(c, *request.biasRange[c]);
    }
    model.ChangeReg();
}

} // namespace

SettingsOutcome applySettings(const CaptureRequest &request, TracoryModel &model)
{
    SettingsOutcome outcome;
    if (const QFileInfo folder(request.settingsDir); !folder.isDir()) {
        outcome.error = folder.exists() ? QStringLiteral("the settings folder %1 is no folder").arg(request.settingsDir)
                                        : QStringLiteral("the settings folder %1 does not exist").arg(request.settingsDir);
        return outcome;
    }
    const SettingsRecord record = readRecord(request, outcome);
    if (!outcome.error.isEmpty())
        return outcome;
    applySettingsRecord(record, model);

    AppState &state = model.state();
    if (request.speed)
        state.Baudrate = *request.speed;
    if (!request.port.isEmpty()) {
        if (const int port = namedPort(request.port))
            state.ComPort = port;
        else
            outcome.device = request.port;
    }
    model.setMode(request.mode);
    model.setSaveFlag(1);
    applyFrontEnd(request, model);
    return outcome;
}

} // namespace tracory
