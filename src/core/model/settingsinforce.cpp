// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/settingsinforce.h"

#include "core/model/tracorymodel.h"

namespace tracory {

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
    AppState &state = model.state();
    state.Baudrate = r.Baudrate;
    state.ComPort = r.ComPort;
    for (int c = 0; c < 2; ++c)
        model.setAC(c, r.AC[c] == 1);
    for (int c = 0; c < 2; ++c)
        model.setATN(c, r.ATN[c] == 1);
    state.ChanGain = r.ChanGain;
    state.ChanBias = r.ChanBias;
    state.GainValue = r.GainValue;
    for (int i = 0; i < 3; ++i)
        model.setChanColour(i, r.ChanColour[i]);
    state.BiasValue = r.BiasValue;
    model.setText1(r.Text1);
    model.setText4(r.Text4);
    state.ScaleCalib = r.ScaleCalib;
    state.ChansOn = r.ChansOn;
}

void finishSettingsRead(TracoryModel &model)
{
    AppState &state = model.state();
    // The ticks follow the value read. The channel boxes' handler rewrites
    // ChansOn as each tick changes, which must not decide the other tick.
    const int chansRead = state.ChansOn;
    for (int c = 0; c < 2; ++c)
        model.setChan(c, (chansRead & (1 << c)) != 0);
    for (int &calib : state.ScaleCalib)
        calib = clampScaleCalib(calib);
    model.setWidthScroll(state.ScaleCalib[0]);
    model.setScreenColour(model.ChanColour(2));
}

} // namespace tracory
