#pragma once

#include "core/files/settingsfile.h"

namespace tracory {

class TracoryModel;

// The settings in force, all from the model: the state, with the coupling
// and attenuator ticks and the two spectrum caption texts.
SettingsRecord settingsInForce(const TracoryModel &model);

} // namespace tracory
