// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/scalecaption.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace tracory {

class DesignSurface;
class LineControl;
class PictureBox;
class StartSlider;

// The main window's controls under their names, for the handlers of every
// subsystem. Control arrays are arrays indexed as in the design.
struct MainControls
{
    // The surface given to bind(). The colour connections in modelbinding.cpp use it as their
    // context object, so it must be set before they are made.
    DesignSurface *surface = nullptr;

    // Trace area
    PictureBox *Picture1 = nullptr;
    std::array<LineControl *, 11> Line1{};
    std::array<LineControl *, 11> Timing{};
    LineControl *Line2 = nullptr;
    LineControl *Line3 = nullptr;
    PictureBox *Picture2 = nullptr;
    std::array<QLabel *, 11> Voltage{};
    PictureBox *Picture3 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    LineControl *Line4 = nullptr;
    std::array<PictureBox *, 8> Picture4{};
    std::array<LineControl *, 8> Line6{};
    PictureBox *Picture5 = nullptr;
    ScaleCaption *Text1 = nullptr; // a line edit whose labels stand under the strip's ticks
    QLineEdit *Text4 = nullptr;
    std::array<LineControl *, 14> TimingDig{};
    // Not numbered like the strips: index 0 reads "Bit 0", but index 1 reads "Bit 7" and index 7
    // reads "Bit 1". For i from 1 to 7 the label stands beside Picture4[8 - i].
    std::array<QLabel *, 8> BitLabel{};
    StartSlider *StartSlider1 = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *Label17 = nullptr;
    QLabel *Label18 = nullptr;

    // Channel panel
    QWidget *Frame3 = nullptr;
    std::array<QLabel *, 2> ColourLabel{};
    std::array<QCheckBox *, 2> Chan{};
    std::array<QCheckBox *, 2> AC{};
    std::array<QCheckBox *, 2> ATN{};
    std::array<QRadioButton *, 7> Gain1{};
    std::array<QRadioButton *, 7> Gain2{};
    std::array<QRadioButton *, 2> bias1{};
    std::array<QRadioButton *, 2> Bias2{};
    QPushButton *Sync = nullptr;
    std::array<QPushButton *, 2> SyncDir{};
    std::array<QRadioButton *, 2> SyncChannel{};
    std::array<QScrollBar *, 2> Offset{};
    QPushButton *ResetOffset = nullptr;
    std::array<QLabel *, 2> Max{};
    std::array<QLabel *, 2> Min{};
    std::array<QLabel *, 2> Peak{};
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QCheckBox *PeakOn = nullptr;

    // Top and bottom strips
    QLabel *Label1 = nullptr;
    QScrollBar *SyncTrig = nullptr;
    QPushButton *Calib = nullptr;
    QScrollBar *WidthScroll = nullptr;
    QLabel *Label8 = nullptr;
    QPushButton *WidthReset = nullptr;
    QLabel *RecordingText = nullptr;
    QPushButton *SpecialNote = nullptr;
    QLabel *LoadedFile = nullptr;
    QLabel *FileClass = nullptr;
    QPushButton *ToolBox = nullptr;
    QPushButton *GridOn = nullptr;
    QPushButton *StartIt = nullptr;
    QWidget *Frame2 = nullptr;
    std::array<QRadioButton *, 3> PathFunction{};
    // The options run from "50us" at index 0 to "2ms" at index 5. Only the digital path shows
    // index 5.
    std::array<QRadioButton *, 6> picrate{};
    QPushButton *SaveMode = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *RefreshIt = nullptr;
    QPushButton *DirRoute = nullptr;
    QTimer *Timer1 = nullptr;

    // Looks every control up on a built surface; a missing one is a design fault.
    void bind(DesignSurface &builtSurface);
};

} // namespace tracory
