#pragma once

namespace tracory {

class TracoryModel;
struct MainControls;

// Ties the main window's front-end, channel, trigger, slider, grid and
// spectrum text controls to the model, both ways: a user's change is written
// to the model, a change of the model is shown by the control; a change of
// a colour is painted from the model. Both directions use signals that fire
// only on a real change, so neither echoes the other.
//
// The model takes the controls' design values first. Made before any
// handler is connected to these controls, so that a handler always finds
// the model up to date.
void bindMainControls(TracoryModel &model, MainControls &controls);

// Paints every colour the model holds, with the code that paints a change:
// the trace colours on the channel labels and the screen colour on the
// trace pictures and their marker lines. The digital strips' marker lines
// take the screen colour only here, once the settings are read; the colour
// tool leaves them as they are.
void showColours(const TracoryModel &model, MainControls &controls);

} // namespace tracory
