// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturesettings.h"

#include "captureoptions.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/model/settingsinforce.h"
#include "core/model/tracorymodel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tracory {

namespace {

// Windows numbers its ports up to COM256.
constexpr int kHighestPort = 256;

// What --port names: port n for ComN (in any case), a device path for
// anything else. A name of that form is always a port, never a file of the
// current folder (./Com3 names the file).
struct PortChoice
{
    int number = 0;  // 0: a device path
    QString error;
};

PortChoice choosePort(const QString &port)
{
    static const QRegularExpression kPortName(QStringLiteral("^com([0-9]+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPortName.match(port);
    if (!match.hasMatch())
        return {};
    bool isNumber = false;
    const int number = match.captured(1).toInt(&isNumber);
    if (!isNumber || number < 1 || number > kHighestPort)
        return {0, QStringLiteral("--port %1: the ports are Com1 to Com%2 (or give a device path, such as ./%1 for a "
                                  "file of that name)")
                       .arg(port)
                       .arg(kHighestPort)};
    return {number, {}};
}

// The record of the folder's settings file; the defaults when it has none.
SettingsRecord readRecord(const CaptureRequest &request, SettingsOutcome &outcome)
{
    const QDir folder(request.settingsDir);
    const QString path = folder.filePath(kSettingsFileName);
    // A missing file is no error: the default record goes back with the error left empty, so
    // applySettings carries on. The note appears only when settingsDirGiven is set.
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
    // Parsing starts from a default record, so a rejected line leaves its default in place instead
    // of failing the run. The note lists every rejected line but gives the reason for the first
    // one only.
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
        const FrontEndChoices &chosen = request.frontEnd;
        const auto i = std::size_t(c);
        if (chosen.dcCoupled[i])
            model.setAC(c, *chosen.dcCoupled[i]);
        if (chosen.attenuated[i])
            model.setATN(c, *chosen.attenuated[i]);
        if (chosen.gainStep[i])
            model.setGainStep(c, *chosen.gainStep[i]);
        if (chosen.biasRange[i])
            model.setBiasRange(c, *chosen.biasRange[i]);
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

    if (request.speed)
        model.setBaudrate(*request.speed);
    if (!request.port.isEmpty()) {
        const PortChoice port = choosePort(request.port);
        if (!port.error.isEmpty()) {
            outcome.error = port.error;
            return outcome;
        }
        // Beyond Com2 too: the port's number names it in every message, and
        // it is found as Com1 and Com2 are (a COMn link in the settings
        // folder, else the system's n-th port). Nothing writes it back into
        // the settings file, which keeps 1 or 2.
        if (port.number != 0)
            model.setComPort(port.number);
        else
            outcome.device = request.port;
    }
    model.setMode(displayPathOfNumber(request.mode));
    model.setSaveFlag(true);
    applyFrontEnd(request, model);
    return outcome;
}

} // namespace tracory
