// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace tracory {

class PictureBox;

// The tool box's controls under their design names. Only the tool box's own
// folder uses them: the rest of the program goes through the window.
struct ToolBoxControls
{
    // Panel choice: "Colour", "Bias", "Gain".
    std::array<QRadioButton *, 3> Option1{};

    // Colour panel
    QWidget *Frame1 = nullptr;
    std::array<PictureBox *, 48> Colour{};       // the palette: bordered squares, clicked
    std::array<QPushButton *, 3> chancol{};      // colour targets: channel 1, channel 2, screen
    std::array<QLabel *, 3> Label2{};            // their labels, Label2(0), Label2(1) and Label2(7)

    // Bias panel
    QWidget *Frame2 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    std::array<QRadioButton *, 2> Option2{};     // "+5V", "+/-5V"
    QLabel *Label3 = nullptr;                    // slider value
    QPushButton *SendPIC = nullptr;
    QLabel *OK = nullptr;

    // Gain panel
    QWidget *Frame3 = nullptr;
    QScrollBar *VScroll2 = nullptr;
    std::array<QRadioButton *, 7> Gain1{};       // "x10" ... "/10"
    QLabel *Label8 = nullptr;                    // slider value
    QPushButton *SendPIC2 = nullptr;
    QLabel *Ok2 = nullptr;

    // Below the panels
    std::array<QRadioButton *, 2> Port{};        // "Com1", "Com2"
    QComboBox *Combo1 = nullptr;                 // serial speed
    QPushButton *ChangeBaud = nullptr;
    QLabel *Label9 = nullptr;                    // result of the unit's baud change
    QPushButton *Exit = nullptr;
};

} // namespace tracory
