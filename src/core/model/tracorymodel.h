// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/appstate.h"
#include "core/model/capture.h"
#include "core/model/toolboxstate.h"
#include "core/failures/failure.h"
#include "core/files/history.h"
#include "core/unit/gridtiming.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tracory {

struct LoadedCapture;
class Volumes;
struct SettingsRecord;

// The program's state in one observable place: the program-wide variables,
// and the values that the main window's controls show. The model alone
// writes them: the record of the variables is handed out for reading only,
// and every value changes through a named method here. A value that a view
// shows has a change signal, emitted only when the value really changes, so
// that a view which follows the signal and also writes the value back never
// loops.
class TracoryModel : public QObject
{
    Q_OBJECT
public:
    explicit TracoryModel(QObject *parent = nullptr);

    const AppState &state() const { return m_state; }

    // The start-up values of the variables, as at a first start with no
    // settings file: those the settings file holds go in through their
    // setters (applySettings), the others tell nobody.
    void assignStartupDefaults();

    // The coupling boxes: ticked is DC coupled.
    bool AC(int channel) const { return m_AC[channel]; }
    void setAC(int channel, bool ticked);
    // The attenuator boxes: ticked divides the input by 10.
    bool ATN(int channel) const { return m_ATN[channel]; }
    void setATN(int channel, bool ticked);
    // The option groups start with no option selected, and once one is
    // chosen some option stays selected: their values are empty until then,
    // and a setter chooses an option.
    // The gain option selected per channel, 0 ("x10") to 6 ("/10").
    std::optional<int> gainStep(int channel) const { return m_gainStep[channel]; }
    void setGainStep(int channel, int step);
    // The bias option selected per channel, 0 ("+5V") or 1 ("+/-5V").
    std::optional<int> biasRange(int channel) const { return m_biasRange[channel]; }
    void setBiasRange(int channel, int range);
    // The channel boxes: the channel is shown.
    bool Chan(int channel) const { return m_Chan[channel]; }
    void setChan(int channel, bool ticked);

    // A capture is running: Start sets it, Stop clears it.
    bool capturing() const { return m_capturing; }
    void setCapturing(bool running);

    // Save Mode: each capture is recorded to file.
    bool SaveFlag() const { return m_state.SaveFlag; }
    void setSaveFlag(bool on);

    // The two spectrum scale texts, kept in the settings file.
    QString Text1() const { return m_Text1; }
    void setText1(const QString &text);
    QString Text4() const { return m_Text4; }
    void setText4(const QString &text);

    // ChanColour: trace colours of channel 1 (0) and 2 (1), and the screen
    // colour kept in the settings (2); 0x00BBGGRR.
    std::int32_t ChanColour(int index) const { return m_state.ChanColour[index]; }
    void setChanColour(int index, std::int32_t colour);
    // ScreenColour: the background in force for the trace pictures.
    std::int32_t ScreenColour() const { return m_state.ScreenColour; }
    void setScreenColour(std::int32_t colour);

    // The view controls of the trace area.
    // Sync: the trigger search is on.
    bool Sync() const { return m_Sync; }
    void setSync(bool on);
    // SyncDir: the trigger edge option, 0 ("+", rising) or 1 ("-").
    std::optional<int> SyncDir() const { return m_SyncDir; }
    void setSyncDir(int edge);
    // SyncChan: the channel the trigger search uses, the SyncChannel option.
    int SyncChan() const { return m_state.SyncChan; }
    void setSyncChan(int channel);
    // SyncTrig: the trigger level slider.
    int SyncTrig() const { return m_SyncTrig; }
    void setSyncTrig(int level);
    // Offset: the vertical offset slider per channel (128 is no offset).
    int Offset(int channel) const { return m_Offset[channel]; }
    void setOffset(int channel, int position);
    // WidthScroll: the width slider.
    int WidthScroll() const { return m_WidthScroll; }
    void setWidthScroll(int position);
    // StartSlider1: the start position of the plotted window.
    int StartSlider1() const { return m_StartSlider1; }
    void setStartSlider1(int position);
    // PeakOn: the readings are written.
    bool PeakOn() const { return m_PeakOn; }
    void setPeakOn(bool on);
    // GridOn: the grid is shown.
    bool GridOn() const { return m_GridOn; }
    void setGridOn(bool on);
    // picrate: the grid timing option, 0 ("50us") to 5 ("2ms").
    std::optional<int> picrate() const { return m_picrate; }
    // The option the time axis is read by: start-up's "1ms" until one is chosen.
    int gridOptionInForce() const { return m_picrate.value_or(kStartupGridOption); }
    void setPicrate(int option);

    // --- The display path in force ---
    // Mode: the path as the unit is told it; its number is the mode byte and
    // the index of the width calibration.
    DisplayPathKind Mode() const { return m_state.Mode; }
    void setMode(DisplayPathKind mode);
    // DisplayPath: the path whose controls are in place and which draws.
    DisplayPathKind DisplayPath() const { return m_state.DisplayPath; }
    void setDisplayPath(DisplayPathKind path);

    // The road of every picture to the screen. A capture from the unit is
    // split into the first two channel buffers, and the display path in
    // force draws it (captureStored). The browser fills the buffers from a
    // file and, on EXIT, asks for the picture again from whatever the buffers
    // hold (redrawRequested).
    void storeCapture(const Capture &capture);
    void requestRedraw();

    // The front end as bytes: the register byte from the coupling and
    // attenuator ticks, then the pot bytes; and the pot bytes alone.
    void ChangeReg();
    void ChangePots();

    // Writes the whole settings file from the values in force, in the
    // working folder, in one step that keeps the old file on failure.
    MaybeFailure SaveSettings() const;

    // --- What the tool box edits ---------------------------------------------
    // The tool box changes the program only through these setters and the
    // procedures above, so that whatever shows one of these values follows
    // its signal and not the tool box.

    // The tool box's own variables, which outlive its window. No other view
    // shows them, and the tool box shows what it sets: they have no signals.
    const ToolBoxState &toolBox() const { return m_toolBox; }
    void setToolTarget(int target);
    void setToolBiasRange(int range);
    void setBaudCode(int code);

    // ChanGain, ChanBias: the gain and bias pot settings in force per
    // channel; the pot bytes follow them.
    int ChanGain(int channel) const { return m_state.ChanGain[channel]; }
    void setChanGain(int channel, int value);
    int ChanBias(int channel) const { return m_state.ChanBias[channel]; }
    void setChanBias(int channel, int value);
    // BiasValue: the bias calibration per range and channel, the channel
    // counted 1..2 as in the variable.
    int BiasValue(int range, int channel) const { return m_state.BiasValue[range][channel]; }
    void setBiasValue(int range, int channel, int value);
    // RegChanged: the front-end settings are sent before the next fetch.
    // Only the capture's next cycle reads it: it has no signal.
    bool RegChanged() const { return m_state.RegChanged; }
    void setRegChanged(bool pending);
    // Baudrate and ComPort: the main line's speed and port.
    double Baudrate() const { return m_state.Baudrate; }
    void setBaudrate(double baud);
    int ComPort() const { return m_state.ComPort; }
    void setComPort(int port);

    // --- The loaded capture file: what the browser's loader and EXIT change ---
    // The loader's buffer fill: a capture file read by readCaptureFile goes
    // into the channel buffers from ChanData(0) on. When the file was read
    // whole, every buffer past it is emptied; after a failure those keep
    // what they held. A file of neither kind changes nothing. Nothing is
    // drawn here: EXIT, which follows every load, asks for the picture.
    void storeLoadedCapture(const LoadedCapture &loaded);
    // Tells the views which file the loader just read into the buffers (its
    // path and its name as listed); whole is false when the read failed
    // part way and the buffers hold only what came before the failure.
    void announceLoadedFile(const QString &path, const QString &name, bool whole);
    // LoadedFile: the main window's caption naming the file last loaded,
    // "File = " and its name; empty while no file has been loaded, when the
    // label keeps its design text.
    QString LoadedFile() const { return m_LoadedFile; }
    void setLoadedFile(const QString &caption);
    // RefreshIt: the main window's Refresh button is offered. EXIT offers it,
    // a capture takes it away while it runs.
    bool RefreshIt() const { return m_RefreshIt; }
    void setRefreshIt(bool offered);

    // --- Values that no view shows ---
    // They change through these methods alone, and tell nobody: what reads
    // them reads them when it needs them.

    // The statement and the advice a failure report shows.
    void setErrorContext(const QString &context);
    void setErrText(const QString &advice);
    // The browser's folder and the default drive it starts on.
    void setBrowsePath(const QString &path);
    void setDefaultDrive(const QString &drive);
    // The folder history: emptied, an entry appended as the history file
    // gives it, the browser's add rule, and EXIT's tidying (the entries in
    // the order written).
    void clearHistory();
    void appendHistory(const QString &entry);
    HistoryAdd addToHistory(const Volumes &volumes, const QString &folder);
    QList<QString> tidyHistory();
    // The file slot the browser shows, and the one it showed last.
    void setFileSlot(int slot);
    void setPrevFileSlot(int slot);
    // PicRate: the grid timing code the plots' time axis uses.
    void setPicRate(int code);
    // The trigger position of the last scope picture.
    void setTraceStart(double start);
    // The spectrum's transform size, and its input taken from channel 1.
    void setFFTSize(int size);
    void fillSpecInput();
    // One channel buffer, as a capture or a loaded file fills it.
    void setChanData(int index, const QByteArray &bytes);

    // The settings file ---------------------------------------------------------
    // What the settings file holds besides the values above: the pot value of
    // each gain step, 0 ("x10") to 6 ("/10"); the width calibration of each
    // display path, by Mode; and the channels shown, bit 0 channel 1 and bit 1
    // channel 2 (128 while the logic lines are drawn). No view shows them:
    // their setters tell nobody, as those of the values above.
    int GainValue(int step) const { return m_state.GainValue[step]; }
    void setGainValue(int step, int value);
    int ScaleCalib(int mode) const { return m_state.ScaleCalib[mode]; }
    void setScaleCalib(int mode, int value);
    int ChansOn() const { return m_state.ChansOn; }
    void setChansOn(int chans);

    // The settings in force, as the file holds them.
    SettingsRecord settings() const;
    // Puts a record in force line by line in file order, each value through
    // its setter, so that each change is told once. A tick that changes runs
    // the front-end handler, as a user's click would, with the lines before
    // it already in force.
    void applySettings(const SettingsRecord &record);
    // What follows a complete read: the channel ticks from ChansOn, the
    // values the file holds beyond their controls' range brought into it,
    // the width slider at the first width calibration, and the screen colour
    // from the one kept in the settings.
    void finishSettingsRead();
Q_SIGNALS:
    void ACChanged(int channel, bool ticked);
    void ATNChanged(int channel, bool ticked);
    void gainStepChanged(int channel, int step);
    void biasRangeChanged(int channel, int range);
    void ChanChanged(int channel, bool ticked);
    void capturingChanged(bool running);
    void SaveFlagChanged(bool on);
    void Text1Changed(const QString &text);
    void Text4Changed(const QString &text);
    void ChanColourChanged(int index, std::int32_t colour);
    void ScreenColourChanged(std::int32_t colour);
    void SyncChanged(bool on);
    void SyncDirChanged(int edge);
    void SyncChanChanged(int channel);
    void SyncTrigChanged(int level);
    void OffsetChanged(int channel, int position);
    void WidthScrollChanged(int position);
    void StartSlider1Changed(int position);
    void PeakOnChanged(bool on);
    void GridOnChanged(bool on);
    void picrateChanged(int option);
    void captureStored();
    void redrawRequested();
    // The display path in force.
    void ModeChanged(DisplayPathKind mode);
    void DisplayPathChanged(DisplayPathKind path);

    // What the tool box edits.
    void ChanGainChanged(int channel, int value);
    void ChanBiasChanged(int channel, int value);
    void BiasValueChanged(int range, int channel, int value);
    void BaudrateChanged(double baud);
    void ComPortChanged(int port);
    // The loaded capture file.
    void LoadedFileChanged(const QString &caption);
    void captureFileLoaded(const QString &path, const QString &name, bool whole);
    void RefreshItChanged(bool offered);

private:
    // The front-end handlers: every change of a coupling, attenuator, gain or
    // bias choice marks the settings for sending and recomputes the bytes.
    void AC_Click(int index);
    void ATN_Click(int index);
    void Gain1_Click(int index);
    void Gain2_Click(int index);
    void bias1_Click(int index);
    void Bias2_Click(int index);
    void frontEndChanged();

    AppState m_state;
    std::array<bool, 2> m_AC{};
    std::array<bool, 2> m_ATN{};
    std::array<std::optional<int>, 2> m_gainStep;
    std::array<std::optional<int>, 2> m_biasRange;
    std::array<bool, 2> m_Chan{};
    bool m_capturing = false;
    QString m_Text1;
    QString m_Text4;
    bool m_Sync = false;
    std::optional<int> m_SyncDir;
    int m_SyncTrig = 0;
    std::array<int, 2> m_Offset{};
    int m_WidthScroll = 0;
    int m_StartSlider1 = 0;
    bool m_PeakOn = false;
    bool m_GridOn = false;
    std::optional<int> m_picrate;
    ToolBoxState m_toolBox; // what the tool box edits
    // The loaded capture file.
    QString m_LoadedFile;
    bool m_RefreshIt = false;
};

} // namespace tracory
