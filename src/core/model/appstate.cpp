// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/appstate.h"

#include "core/model/colours.h"

#include <QDir>

namespace tracory {

QString defaultDriveRoot()
{
    return QDir::rootPath();
}

void assignStartupDefaults(AppState &state)
{
    state.DefaultDrive = defaultDriveRoot();
    state.PrevFileSlot.reset();
    state.ScreenColour = kDefaultScreenColour;
    state.ScaleCalib = {100, 100, 100};
    state.ChansOn = 127;
    state.SaveFlag = false;
    state.GainValue = {22, 42, 85, 128, 171, 207, 232};
    state.BiasValue[0][1] = 127;
    state.BiasValue[1][1] = 63;
    state.BiasValue[0][2] = 127;
    state.BiasValue[1][2] = 63;
    state.PCOffset = {0, 0};
    state.ChanGain = {128, 128};
    state.ChanBias = {63, 63};
    state.ChanColour = {kDefaultTraceColour, kDefaultTraceColour, kDefaultScreenColour};
    state.Baudrate = 9600;
    state.ComPort = 2;
    state.RegChanged = true;
    state.SyncChan = 0;
    state.DisplayPath = DisplayPathKind::Scope;
}

} // namespace tracory
