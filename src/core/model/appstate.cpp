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
    state.PrevFileSlot = -1;
    state.ScreenColour = kDefaultScreenColour;
    state.SaveFlag = 0;
    state.PCOffset = {0, 0};
    state.RegChanged = 1;
    state.SyncChan = 0;
    state.DisplayPath = DisplayPathKind::Scope;
}

} // namespace tracory
