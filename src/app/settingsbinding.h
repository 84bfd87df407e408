#pragma once

#include "core/model/settingsinforce.h"

namespace tracory {

struct MainControls;
class TracoryModel;
class TracoryToolBox;

// Applies a record read from the file in file order, to the model. A check
// box whose state changes with it runs its handler, as a user's click would.
void applySettingsRecord(const SettingsRecord &record, TracoryModel &model, MainControls &controls,
                         TracoryToolBox &toolBox);

// What follows a complete read: the channel boxes from ChansOn, the width
// calibrations brought into range, the width slider and its label, and the
// screen colour.
void finishSettingsRead(TracoryModel &model, MainControls &controls);

} // namespace tracory
