// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

class TracoryModel;
struct MainControls;

// Ties the main window's front-end, channel, trigger, slider, grid and
// spectrum text controls to the model, both ways: a user's change is written
// to the model, a change of the model is shown by the control. Both
// directions use signals that fire only on a real change, so neither echoes
// the other. (The colours are the display dispatcher's.)
//
// The model takes the controls' design values first. Made before any
// handler is connected to these controls, so that a handler always finds
// the model up to date.
void bindMainControls(TracoryModel &model, MainControls &controls);

} // namespace tracory
