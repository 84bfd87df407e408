#pragma once

#include "app/settingsfile.h"

struct AppState;
struct MainControls;
class TracoryToolBox;

// The settings in force: the state, with the coupling and attenuator check
// boxes and the two spectrum caption texts of the main window.
SettingsRecord settingsInForce(const AppState &state, const MainControls &controls);

// Applies a record read from the file in file order. A check box whose state
// changes runs its handler, as a user's click would.
void applySettingsRecord(const SettingsRecord &record, AppState &state, MainControls &controls,
                         TracoryToolBox &toolBox);

// What follows a complete read: the channel boxes from ChansOn, the width
// calibrations brought into range, the width slider and its label, and the
// screen colour.
void finishSettingsRead(AppState &state, MainControls &controls);
