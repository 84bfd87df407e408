// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/settingsinforce.h"

#include "core/model/tracorymodel.h"

namespace tracory {

// Carries the settings between the model and the record the settings file is made from.
// settingsInForce copies them out; applySettingsRecord puts a record in through the model's
// setters, so that whatever follows a change there runs as it does for a click. finishSettingsRead
// then derives the channel ticks, the width slider and the screen colour. It reads the values back
// from the model, so it must run after the record is applied.
SettingsRecord settingsInForce(const TracoryModel &model)
{
    const AppState &state = model.state();
    SettingsRecord r;
    r.Baudrate = state.Baudrate;
    r.ComPort = state.ComPort;
    for (int c = 0; c < 2; ++c) {
        r.AC[c] = model.AC(c) ? 1 : 0;
        r.ATN[c] = model.ATN(c) ? 1 : 0;
    }
    r.ChanGain = state.ChanGain;
    r.ChanBias = state.ChanBias;
    r.GainValue = state.GainValue;
    r.ChanColour = state.ChanColour;
    r.BiasValue = state.BiasValue;
    r.Text1 = model.Text1();
    r.Text4 = model.Text4();
    r.ScaleCalib = state.ScaleCalib;
    r.ChansOn = state.ChansOn;
    return r;
}

void applySettingsRecord(const SettingsRecord &r, TracoryModel &model)
{
    model.setBaudrate(r.Baudrate);
    model.setComPort(r.ComPort);
    // Only 1 counts as ticked; another number clears the box, and settingsInForce hands back 0 or
    // 1.
    for (int c = 0; c < 2; ++c)
        model.setAC(c, r.AC[c] == 1);
    for (int c = 0; c < 2; ++c)
        model.setATN(c, r.ATN[c] == 1);
    for (int c = 0; c < 2; ++c)
        model.setChanGain(c, r.ChanGain[c]);
    for (int c = 0; c < 2; ++c)
        model.setChanBias(c, r.ChanBias[c]);
    for (int step = 0; step < int(r.GainValue.size()); ++step)
        model.setGainValue(step, r.GainValue[step]);
    for (int i = 0; i < 3; ++i)
        model.setChanColour(i, r.ChanColour[i]);
    for (int range = 0; range < 2; ++range) {
        for (int c = 0; c < 3; ++c)
            model.setBiasValue(range, c, r.BiasValue[range][c]);
    }
    model.setText1(r.Text1);
    model.setText4(r.Text4);
    for (int path = 0; path < kDisplayPathCount; ++path)
        model.setScaleCalib(path, r.ScaleCalib[path]);
    model.setChansOn(r.ChansOn);
}

void finishSettingsRead(TracoryModel &model)
{
    const AppState &state = model.state();
    // The ticks follow the value read. The channel boxes' handler rewrites
    // ChansOn as each tick changes, which must not decide the other tick.
    const int chansRead = state.ChansOn;
    // A value of 2 ticks channel 2 alone; Digital's 128 has neither low bit and clears both.
    for (int c = 0; c < 2; ++c)
        model.setChan(c, (chansRead & (1 << c)) != 0);
    for (int path = 0; path < kDisplayPathCount; ++path)
        model.setScaleCalib(path, clampScaleCalib(state.ScaleCalib[path]));
    // This follows the loop so that the slider gets the clamped calibration, that of path 0.
    model.setWidthScroll(state.ScaleCalib[0]);
    model.setScreenColour(model.ChanColour(2));
}

} // namespace tracory
