// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "windows/startup/startuphost.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace tracory {

class DigitalDisplay;

// How start-up ended: the program runs, or a failure ended it.
enum class LoadOutcome { Running, Ended };

// The main window's display parts, built on its model and controls: the two
// displays and the dispatcher through which every picture reaches the
// screen.
struct DisplayParts
{
    std::unique_ptr<SpectrumDisplay> spectrum;
    std::unique_ptr<DigitalDisplay> digital;
    std::unique_ptr<DisplayDispatcher> display;
};
DisplayParts makeDisplayParts(TracoryMain &main);

// What start-up does to the main window's display, for a window that shows
// pictures and nothing more: the defaults, the settings of a folder that
// has none, the colours, the grid and the spectrum's tables, by the steps
// start-up itself takes.
struct StartupDisplay
{
    TracoryModel &model;
    TracoryMain &main;
    DisplayDispatcher &display;
    SpectrumDisplay &spectrum;
};
void startUpDisplay(const StartupDisplay &display);

// Start-up, run once when the main window loads: first-run detection, the
// defaults, the settings file, the display furniture, the browser's folder,
// the history list and, on the first run, the welcome.
//
// Failures before the settings are read end the program with the
// non-recoverable start-up message. From the settings read onwards a failed
// step rewrites the settings file and is tried once more; a step that fails
// again ends the program with that message, which names the step's cause, so
// that start-up always comes to an end.
class Startup
{
public:
    explicit Startup(StartupHost &app) : m_app(app) {}
    LoadOutcome run();

private:
    using Step = MaybeFailure (Startup::*)();

    void beginLoading();
    MaybeFailure detectFirstRun();
    MaybeFailure assignDefaults();
    MaybeFailure readSettings();
    // The model's end of a read, the width shown beside its slider, and the
    // read's context cleared.
    void finishReadingSettings();
    MaybeFailure applyColours();
    MaybeFailure selectGainsAndChangeReg();
    MaybeFailure setToolBoxSpeedAndPort();
    MaybeFailure layOutGridAndScales();
    MaybeFailure setUpSpectrumTables();
    MaybeFailure pointBrowser();
    MaybeFailure readHistory();
    void welcome();
    // Copies the settings file aside; the name it is kept under, or nothing.
    std::optional<QString> keepSettingsFileAside();

    // A step from the settings read on: one retry after the settings rewrite.
    bool runRecoverable(Step step);
    void endWithNonRecoverableMessage();

    StartupDisplay displayParts();

    StartupHost &m_app;
    bool m_firstRun = false;
    // Set once lines of the settings file were rejected: told after start-up.
    std::optional<QString> m_settingsNotice;
};

// The first-run line of the clear file, for the moment given.
QString firstRunLine(const QDateTime &when);

inline const QString kClearFileName = QStringLiteral("TracoryClear.txt");

} // namespace tracory
