// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/unit/halvoserial.h"
#include "ui/inputhold.h"

#include <QMetaObject>
#include <QObject>

#include <array>

namespace tracory {

class CaptureEngine;
class Clock;
class ProgressFill;
struct FetchResult;
class Messenger;
class RecordingFile;
struct AppState;
struct MainControls;
class TracoryModel;

// Live capturing as the main window shows it: Start and Stop, the capture
// timer whose tick runs the engine's exchanges, the Save Mode toggle and the
// grid timing options. What the engine captures reaches the screen through
// the model, not through here.
//
// While a fetch waits on the line the window lives on: it repaints, the
// RecordingText label fills block by block, and a press on Stop ends the
// fetch at its next block; all other input waits until the fetch is over.
class CaptureControl : public QObject, private LineWaiter
{
    Q_OBJECT
public:
    CaptureControl(TracoryModel &model, MainControls &controls, CaptureEngine &engine, Messenger &messenger,
                   Clock &clock);
    ~CaptureControl() override;

    bool isCapturing() const;

    void StartIt_Click();
    void Start();
    void Stop();
    MaybeFailure OpenPort();
    void ClosePort();
    void Timer1_Timer();
    void SaveMode_Click();
    void picrate_Click(int index);
    // Special Note: the warning about sampling at sub-harmonic rates.
    void SpecialNote_Click();

    // The configuration exchange, and one capture cycle.
    void SendData2();
    void GetPICdata();

    // Set by a failed configuration exchange, cleared when an exchange begins.
    bool LinkFailed = false;

    const RecordingFile &recording() const;

Q_SIGNALS:
    // A failure for the message window, with ErrorContext set while it is told.
    void failed(const Failure &failure);
    // A settings write that failed; nothing stops.
    void settingsWriteFailed(const Failure &failure);

private:
    // The fetch, with the user's input held meanwhile.
    FetchResult fetchHoldingInput();
    void endFetch(const FetchResult &fetch);
    void waiting() override;
    void showFetchProgress(int blocks);
    void linkLost(const Failure &failure);
    void goBackToUnitStartSpeed();
    void saveSettings();
    void showSaveFlag();
    void showCapturing();
    void showRecordingName(const QString &name, const QString &wantedName);

    TracoryModel &m_model;
    const AppState &m_state;
    MainControls &m_ui;
    CaptureEngine &m_engine;
    Messenger &m_messenger;
    Clock &m_clock;
    bool m_inCycle = false;
    InputHold m_inputHold;
    ProgressFill *m_fetchProgress; // owned by RecordingText
    std::array<QMetaObject::Connection, 3> m_modelViews; // ended with this object
};

} // namespace tracory
