// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>

#include <array>

namespace tracory {

struct AppState;
struct MainControls;
class DisplayDispatcher;
class TracoryModel;

// The three display paths (Scope, Spectrum, Digital) and the view controls:
// grid, width, offsets, trigger, Refresh and the start slider. The handlers
// change the model and the controls; only Refresh and the tick strip draw,
// through the display dispatcher.
class DisplayPaths
{
public:
    DisplayPaths(TracoryModel &model, MainControls &controls, DisplayDispatcher &display);
    ~DisplayPaths();
    DisplayPaths(const DisplayPaths &) = delete;
    DisplayPaths &operator=(const DisplayPaths &) = delete;

    void PathFunction_Click(int index);
    void GridOn_Click();
    void WidthScroll_Change();
    void WidthReset_Click();
    void ResetOffset_Click();
    void Sync_Click();
    void SyncDir_Click(int index);
    void SyncChannel_Click(int index);
    void SyncTrig_Change();
    void RefreshIt_Click();
    void StartSlider1_Click();

    // The start slider's range for the path and grid timing in force.
    void updateStartSliderRange();

private:
    // Each path's steps once its controls are placed: settings, ticks, drawing.
    void enterScope();
    void enterSpectrum();
    void enterDigital();
    // "2ms" is only offered in the Digital path.
    void leaveTwoMilliseconds();

    TracoryModel &m_model;
    const AppState &m_state;
    MainControls &m_ui;
    DisplayDispatcher &m_display;
    std::array<QMetaObject::Connection, 5> m_handlers; // ended with this object
};

} // namespace tracory
