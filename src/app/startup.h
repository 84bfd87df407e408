// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "app/tracory.h"

#include <QString>

#include <optional>

namespace tracory {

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
    explicit Startup(Tracory &app) : m_app(app) {}
    Tracory::LoadOutcome run();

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

    Tracory &m_app;
    bool m_firstRun = false;
    // Set once lines of the settings file were rejected: told after start-up.
    std::optional<QString> m_settingsNotice;
};

// The first-run line of the clear file, for the moment given.
QString firstRunLine(const QDateTime &when);

inline const QString kClearFileName = QStringLiteral("TracoryClear.txt");

} // namespace tracory
