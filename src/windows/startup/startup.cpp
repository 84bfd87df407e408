// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/startup/startup.h"

#include "core/failures/errorcontextscope.h"
#include "core/files/textfile.h"
#include "core/model/settingsinforce.h"
#include "core/files/capturefile.h"
#include "core/files/clock.h"
#include "core/files/history.h"
#include "core/files/recordingmender.h"
#include "core/files/settingsfile.h"
#include "core/model/tracorymodel.h"
#include "core/unit/gridtiming.h"
#include "ui/messenger.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/spectrumdisplay.h"
#include "windows/main/tracorymain.h"
#include "windows/toolbox/tracorytoolbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tracory {

namespace {

// Lines of the history file beyond what can be taken are never needed; this
// bounds what is read of a damaged file.
constexpr int kHistoryLinesRead = 100000;

QString inCurrentFolder(const QString &name)
{
    return QDir::current().filePath(name);
}

QString welcomeText()
{
    const QString cr(QChar(13));
    return QStringLiteral("WELCOME!") + cr + cr
        + QStringLiteral("Halvo Tracory has now been loaded and it detects that this is the first time that you "
                         "have run it on this computer.")
        + cr + cr + QStringLiteral("If you cannot see all the Tracory screen, your display may be set")
        + QStringLiteral(" to 640 x 480 pixels. For optimum viewing, set it to")
        + QStringLiteral(" 800 x 600 pixels through the PC's My Computer/Control Panel/Display/Settings option.") + cr
        + cr + QStringLiteral("For all other information read the Halvo Tracory text published in Halvo JUL/AUG 2007.")
        + QStringLiteral(" This message will not be shown again.");
}

QString nonRecoverableText(const QString &errorContext)
{
    const QString cr(QChar(13));
    return QStringLiteral("A non-recoverable error has occurred during program loading and involves the following "
                          "Tracory-generated statement:")
        + cr + cr + errorContext + cr + cr
        + QStringLiteral("Please check that all the Tracory files are in the same folder (directory) as the program "
                         "you are now trying to run. The folder must be on the Hard Drive.")
        + cr + cr
        + QStringLiteral("If the data is corrupted re-copy the file of the same name from your original disk or FTP "
                         "download.")
        + cr + cr
        + QStringLiteral("If you cannot resolve the problem please advise Orlevan of the details via the Halvo "
                         "Editorial Office (not via the Forumet).")
        + cr + cr + QStringLiteral("The loading has been aborted and you will be returned to the previous screen.");
}

// The display's part of the defaults step. "1ms" is already the design's
// choice, so selecting it runs nothing: the timing code it stands for is set
// as its handler would set it.
void assignDisplayDefaults(const StartupDisplay &d)
{
    d.model.setPicrate(kStartupGridOption);
    d.model.setPicRate(picRateForOption(kStartupGridOption));
    for (int c = 0; c < 2; ++c)
        d.model.setOffset(c, 128);
    d.main.setUpTraceArea();
    d.model.setDisplayPath(DisplayPathKind::Scope);
    d.main.showDisplayPath(d.model.DisplayPath());
}

// The display's part of the end of a settings read.
void showSettingsRead(const StartupDisplay &d)
{
    finishSettingsRead(d.model);
    d.main.showWidthSetting();
}

} // namespace

DisplayParts makeDisplayParts(TracoryMain &main)
{
    DisplayParts parts;
    parts.spectrum = main.makePart<SpectrumDisplay>();
    parts.digital = main.makePart<DigitalDisplay>();
    parts.display = main.makePart<DisplayDispatcher>(*parts.spectrum, *parts.digital);
    return parts;
}

void startUpDisplay(const StartupDisplay &d)
{
    d.model.assignStartupDefaults();
    assignDisplayDefaults(d);
    showSettingsRead(d);
    d.display.showColours();
    d.main.layOutGrid();
    d.spectrum.SetupFFT();
}

QString firstRunLine(const QDateTime &when)
{
    return QStringLiteral("Tracory first loaded ") + when.date().toString(QStringLiteral("MM-dd-yyyy"))
        + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
}

StartupDisplay Startup::displayParts()
{
    return {m_app.model(), m_app.main(), m_app.display(), m_app.spectrum()};
}

LoadOutcome Startup::run()
{
    beginLoading();
    if (detectFirstRun() || assignDefaults()) {
        endWithNonRecoverableMessage();
        return LoadOutcome::Ended;
    }
    for (Step step : {&Startup::readSettings, &Startup::applyColours, &Startup::selectGainsAndChangeReg,
                      &Startup::setToolBoxSpeedAndPort, &Startup::layOutGridAndScales,
                      &Startup::setUpSpectrumTables, &Startup::pointBrowser, &Startup::readHistory}) {
        if (!runRecoverable(step))
            return LoadOutcome::Ended;
    }
    // A crash while recording may have torn the last record of a recording
    // here: it is no capture, and cut off it leaves the file whole. Done from
    // the event loop, so that start-up does not wait on a folder of many
    // recordings.
    m_app.recordingMender().start(QDir::currentPath());
    if (m_settingsNotice)
        m_app.messenger().showMessage(MessageIcon::Exclamation, *m_settingsNotice);
    welcome();
    return LoadOutcome::Running;
}

bool Startup::runRecoverable(Step step)
{
    if (!(this->*step)())
        return true;
    // A settings file that is missing or cannot be read is rewritten from the
    // values in force, then the step runs again from its beginning. There is
    // no second rewrite: what fails twice cannot be mended by retrying.
    if (!m_app.SaveSettings() && !(this->*step)())
        return true;
    endWithNonRecoverableMessage();
    return false;
}

void Startup::endWithNonRecoverableMessage()
{
    m_app.messenger().beep();
    m_app.messenger().showMessage(MessageIcon::Critical, nonRecoverableText(m_app.model().state().ErrorContext));
    m_app.unload();
}

// Step 1, the beginning: a failure before any step names its own cause is an
// unknown problem, told with the generic advice.
void Startup::beginLoading()
{
    TracoryModel &model = m_app.model();
    model.setErrorContext(StartupText::kUnknownProblem);
    m_firstRun = false;
    model.setErrText(StartupText::kGenericAdvice);
}

// Step 2, the first run: a folder without the clear file is met for the first
// time, and the file is written. It is only ever opened, never read.
MaybeFailure Startup::detectFirstRun()
{
    const QString clearFile = inCurrentFolder(kClearFileName);
    if (!probeReadable(clearFile))
        return std::nullopt;

    TracoryModel &model = m_app.model();
    const QString previousContext = model.state().ErrorContext;
    model.setErrorContext(QStringLiteral("Cannot create ") + kClearFileName + QStringLiteral(" file"));
    if (auto failure = replaceFile(clearFile, firstRunLine(m_app.clock().now()).toLatin1() + kLineEnd))
        return failure;
    model.setErrorContext(previousContext);
    model.setBrowsePath(defaultDriveRoot());
    m_firstRun = true;
    return std::nullopt;
}

// Step 3, the defaults: the start-up values of the variables, the Start
// button, the tool box (built hidden) with its speed list, and the display's
// defaults.
MaybeFailure Startup::assignDefaults()
{
    m_app.model().assignStartupDefaults();
    m_app.main().showStartButton();

    if (!m_app.loadToolBox())
        return failureOf(FailureNumber::kDeviceUnavailable);
    m_app.toolBox()->fillSpeedList();

    assignDisplayDefaults(displayParts());
    return std::nullopt;
}

// Step 4, the settings file: read line by line into the model; rejected lines
// are told once start-up is over, the user's file kept aside first.
MaybeFailure Startup::readSettings()
{
    m_app.model().setErrorContext(QStringLiteral("Cannot read or rewrite ") + kSettingsFileName
                                  + QStringLiteral(" file"));

    const TextLines file = readTextLines(inCurrentFolder(kSettingsFileName), kSettingsLineCount);
    if (file.failure)
        return file.failure;
    const SettingsParse parse = parseSettings(file.lines, settingsInForce(m_app.model()));
    // The lines that read well are in force even when others did not, so that
    // the rewrite keeps them.
    applySettingsRecord(parse.record, m_app.model());
    if (parse.rejected.isEmpty() || m_settingsNotice) {
        if (auto failure = parse.failure())
            return failure; // the rewritten file failed as well
        finishReadingSettings();
        return std::nullopt;
    }
    // The user's file is copied aside before the rewrite replaces it. When it
    // cannot be, it is not rewritten now: the lines that read well are in
    // force and nothing of the user's is lost.
    const std::optional<QString> backup = keepSettingsFileAside();
    m_settingsNotice = rejectedSettingsNotice(parse.rejected, backup);
    if (!backup) {
        finishReadingSettings();
        return std::nullopt;
    }
    return parse.failure();
}

void Startup::finishReadingSettings()
{
    showSettingsRead(displayParts());
    m_app.model().setErrorContext(StartupText::kUnknownProblem);
}

std::optional<QString> Startup::keepSettingsFileAside()
{
    const QString settings = inCurrentFolder(kSettingsFileName);
    for (int attempt = 1; attempt <= 99; ++attempt) {
        const QString name = settingsBackupName(attempt);
        const QString path = inCurrentFolder(name);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        if (QFile::copy(settings, path))
            return name;
        return std::nullopt;
    }
    return std::nullopt;
}

// Step 5, the colours: the trace pictures in the colours in force.
MaybeFailure Startup::applyColours()
{
    m_app.display().showColours();
    return std::nullopt;
}

// Step 6, the gains and the front end's bytes: "x1" is already selected on both channels, so ChanGain keeps what
// the settings file gave.
MaybeFailure Startup::selectGainsAndChangeReg()
{
    for (int c = 0; c < 2; ++c)
        m_app.model().setGainStep(c, 3);
    m_app.model().ChangeReg();
    return std::nullopt;
}

// Step 7, the line: the tool box shows the speed and the port in force; a
// port that is neither Com1 nor Com2 is an invalid value.
MaybeFailure Startup::setToolBoxSpeedAndPort()
{
    return m_app.toolBox()->showLineInForce();
}

// Step 8, the grid: its lines and timing marks, and the scales beside it.
MaybeFailure Startup::layOutGridAndScales()
{
    m_app.main().layOutGrid();
    return std::nullopt;
}

// Step 9, the spectrum's tables.
MaybeFailure Startup::setUpSpectrumTables()
{
    m_app.spectrum().SetupFFT();
    return std::nullopt;
}

// Step 10, the browser: built hidden, on the default drive and in the folder
// to browse.
MaybeFailure Startup::pointBrowser()
{
    TracoryModel &model = m_app.model();
    const AppState &state = model.state();
    model.setErrorContext(QStringLiteral("Cannot correctly access Tracory Directory Default Drive path  ")
                          + state.DefaultDrive);
    if (!m_app.loadDir())
        return failureOf(FailureNumber::kDeviceUnavailable);
    if (auto failure = m_app.dir()->goToDrive(state.DefaultDrive))
        return failure;
    model.setErrorContext(QStringLiteral("Cannot correctly access Tracory Directory (Drive C$) path  ")
                          + state.BrowsePath);
    return m_app.dir()->goToFolder(state.BrowsePath);
}

// Step 11, the folder history: from its file into the model and the
// browser's list; on the first run the file is written with the folder to
// browse.
MaybeFailure Startup::readHistory()
{
    TracoryModel &model = m_app.model();
    const QString historyFile = inCurrentFolder(kHistoryFileName);
    model.clearHistory();

    if (m_firstRun) {
        model.setErrorContext(QStringLiteral("Cannot create ") + kHistoryFileName + QStringLiteral(" file"));
        return replaceFile(historyFile, historyLine(model.state().BrowsePath) + kLineEnd);
    }

    model.setErrorContext(QStringLiteral("Cannot find TracoryHistory.txt file, or its data is corrupted"));
    // A history that is gone is an empty one: the browser writes the file
    // anew when it next closes.
    if (!QFile::exists(historyFile))
        return std::nullopt;
    const TextLines file = readTextLines(historyFile, kHistoryLinesRead);
    if (file.failure)
        return file.failure;
    for (const QString &entry : historyFromLines(file.lines, AppState::kHistoryCapacity)) {
        model.appendHistory(entry);
        m_app.dir()->listHistoryEntry(entry);
    }
    return std::nullopt;
}

// Step 12, the welcome, on the first run only.
void Startup::welcome()
{
    const ErrorContextScope context(m_app.model(), QStringLiteral("Problem at Welcome Message!"));
    if (m_firstRun) {
        TracoryMain &main = m_app.main();
        main.showFillingScreen();
        main.repaint();
        m_app.messenger().beep();
        m_app.messenger().showMessage(MessageIcon::Information, welcomeText());
    }
}

} // namespace tracory
