#pragma once

#include "app/appstate.h"

#include <QObject>
#include <QString>

#include <array>

// The program's state in one observable place: the program-wide variables,
// and the values that the main window's controls show. Each setter emits its
// change signal only when the value really changes, so that a view which
// follows the signal and also writes the value back never loops.
//
// The variables are still handed out as a plain record while the windows
// move over to the model; a value that has a change signal is written
// through its setter only.
class TracoryModel : public QObject
{
    Q_OBJECT
public:
    explicit TracoryModel(QObject *parent = nullptr);

    AppState &state() { return m_state; }
    const AppState &state() const { return m_state; }

    // The coupling boxes: ticked is DC coupled.
    bool AC(int channel) const { return m_AC[channel]; }
    void setAC(int channel, bool ticked);
    // The attenuator boxes: ticked divides the input by 10.
    bool ATN(int channel) const { return m_ATN[channel]; }
    void setATN(int channel, bool ticked);
    // The gain option selected per channel, 0 ("x10") to 6 ("/10"); -1 none.
    int gainStep(int channel) const { return m_gainStep[channel]; }
    void setGainStep(int channel, int step);
    // The bias option selected per channel, 0 ("+5V") or 1 ("+/-5V"); -1 none.
    int biasRange(int channel) const { return m_biasRange[channel]; }
    void setBiasRange(int channel, int range);
    // The channel boxes: the channel is shown.
    bool Chan(int channel) const { return m_Chan[channel]; }
    void setChan(int channel, bool ticked);

    // A capture is running: Start sets it, Stop clears it.
    bool capturing() const { return m_capturing; }
    void setCapturing(bool running);

    // Save Mode: 1 records each capture to file.
    int SaveFlag() const { return m_state.SaveFlag; }
    void setSaveFlag(int flag);

    // The two spectrum scale texts, kept in the settings file.
    QString Text1() const { return m_Text1; }
    void setText1(const QString &text);
    QString Text4() const { return m_Text4; }
    void setText4(const QString &text);

Q_SIGNALS:
    void ACChanged(int channel, bool ticked);
    void ATNChanged(int channel, bool ticked);
    void gainStepChanged(int channel, int step);
    void biasRangeChanged(int channel, int range);
    void ChanChanged(int channel, bool ticked);
    void capturingChanged(bool running);
    void SaveFlagChanged(int flag);
    void Text1Changed(const QString &text);
    void Text4Changed(const QString &text);

private:
    AppState m_state;
    std::array<bool, 2> m_AC{};
    std::array<bool, 2> m_ATN{};
    std::array<int, 2> m_gainStep{-1, -1};
    std::array<int, 2> m_biasRange{-1, -1};
    std::array<bool, 2> m_Chan{};
    bool m_capturing = false;
    QString m_Text1;
    QString m_Text4;
};
