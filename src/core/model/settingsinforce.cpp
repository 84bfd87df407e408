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

} // namespace tracory
