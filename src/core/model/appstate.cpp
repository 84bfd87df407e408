// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/appstate.h"

#include "core/model/colours.h"

#include <QDir>

namespace tracory {

// Assigns start-up values field by field; those not named here keep what they held, and RegChanged
// starts true so that the front-end settings go out before the first fetch.
QString defaultDriveRoot()
{
    return QDir::rootPath();
}

void assignStartupDefaults(AppState &state)
{
    state.DefaultDrive = defaultDriveRoot();
    state.PrevFileSlot.reset();
    state.ScreenColour = kDefaultScreenColour;
    state.SaveFlag = false;
    state.PCOffset = {0, 0};
    state.RegChanged = true;
    state.SyncChan = 0;
    state.DisplayPath = DisplayPathKind::Scope;
}

} // namespace tracory
