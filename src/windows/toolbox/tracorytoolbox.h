// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "windows/toolbox/toolboxcontrols.h"

#include <QWidget>

#include <array>

namespace tracory {

class DesignSurface;
class HalvoSerial;
class Messenger;
class SharedZoom;
class TracoryModel;
class UnitLink;
struct AppState;

// The tool box window: trace and screen colours, bias and gain calibration
// sent to the unit, the COM port, the serial speed and the unit's own baud
// rate. Created hidden at start-up; open() shows it without blocking the main
// window. Closing it (Exit or the window's own close) emits closed(): the
// window is then finished with, and the next opening builds a new one.
//
// Everything it changes goes through the model, which the other windows
// follow; the main line to the unit it reaches through the link, and the
// unit's baud change goes over its own serial control.
//
// Its controls are its own: the window's code uses them by their design
// names, and the rest of the program reaches the window through what it
// offers here.
class TracoryToolBox : public QWidget, private ToolBoxControls
{
    Q_OBJECT
public:
    TracoryToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial, Messenger &messenger,
                   SharedZoom &zoom, QWidget *parent = nullptr);

    // The opening: paints the colour targets, refills the speed list, shows
    // the port in force, hides the baud result, selects channel 1 and shows
    // the window.
    void open();

    // The speed text shows Baudrate, as the opening sets it.
    void showSpeed();

    // The entries of the speed list, in their order.
    static const std::array<QString, 5> &speedEntries();

    // The window's controls, for tests that drive it; nothing else in the
    // program reaches them.
    ToolBoxControls &controls() { return *this; }
    const ToolBoxControls &controls() const { return *this; }

    // Start-up's step for the line: the speed list's entries, and the speed
    // and the port in force shown; a port that is neither Com1 nor Com2 is
    // an invalid value.
    void fillSpeedList();
    MaybeFailure showLineInForce();


Q_SIGNALS:
    // The window has been closed and is to be discarded.
    void closed();
    // A settings write after a change here failed; nothing here stops.
    void settingsWriteFailed(const Failure &failure);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindControls();
    void wireControls();
    void followModel();
    void showWidth();
    void showPort();
    bool targetIsChannel() const;
    void hideOkLabels();
    void enableCalibration();

    void Option1_Click(int index);
    void ChanCol_Click(int index);
    void Colour_Click(int index);
    void Option2_Click(int index);
    void VScroll1_Change(int position);
    void Gain1_Click(int index);
    void VScroll2_Change(int position);
    void SendPIC_Click();
    void Port_Click(int index);
    void Combo1_Click();
    void ChangeBaud_Click();
    void Exit_Click();

    // Writes the settings; a failure is signalled, and nothing here stops.
    void saveSettings();

    TracoryModel &m_model;
    const AppState &m_state; // the model's variables, read here; every write goes through the model
    UnitLink &m_link;
    HalvoSerial &m_serial;
    Messenger &m_messenger;
    DesignSurface *m_surface = nullptr;
    double m_zoom = 1.0;
    bool m_placed = false;
};

} // namespace tracory
