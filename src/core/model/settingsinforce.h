// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/settingsfile.h"

namespace tracory {

class TracoryModel;

// The settings in force, all from the model: the state, with the coupling
// and attenuator ticks and the two spectrum caption texts.
SettingsRecord settingsInForce(const TracoryModel &model);

// Puts a record read from the file in force, field by field in file order.
// A tick that changes runs the model's front-end handler, as a user's click
// would, with the fields before it already in force.
void applySettingsRecord(const SettingsRecord &record, TracoryModel &model);

// What follows a complete read: the channel ticks from ChansOn, the width
// calibrations brought into range, the width slider at the first of them,
// and the screen colour from the one kept in the settings.
void finishSettingsRead(TracoryModel &model);

} // namespace tracory
