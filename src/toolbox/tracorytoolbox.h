#pragma once

#include "toolbox/toolboxservices.h"

#include <QWidget>

#include <array>

class DesignSurface;
class QComboBox;
class QPushButton;
class QRadioButton;
class SharedZoom;
struct AppState;

// The tool box window: colours, calibration, COM port and serial speed.
// Created hidden at start-up and shown without blocking the main window.
class TracoryToolBox : public QWidget
{
    Q_OBJECT
public:
    TracoryToolBox(AppState &state, SharedZoom &zoom, ToolBoxServices services, QWidget *parent = nullptr);

    QComboBox *Combo1 = nullptr;                 // serial speed
    std::array<QRadioButton *, 2> Port{};        // "Com1", "Com2"
    std::array<QPushButton *, 3> chancol{};      // colour targets: channel 1, channel 2, screen

    // The entries of the speed list, in their order.
    static const std::array<QString, 5> &speedEntries();

private:
    void Port_Click(int index);

    AppState &m_state;
    ToolBoxServices m_services;
    DesignSurface *m_surface = nullptr;
};
