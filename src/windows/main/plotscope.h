// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

class TracoryModel;
struct MainControls;

// Redraws the trace area from the channel buffers: finds the trigger point,
// draws the traces (or the spectrum strip), parks the marker line and, with
// the readings on, writes them. What is drawn, and how, is the model's.
void PlotScope(TracoryModel &model, MainControls &controls);

} // namespace tracory
