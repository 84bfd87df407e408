#pragma once

class TracoryModel;
struct MainControls;

// Redraws the trace area from the channel buffers: finds the trigger point,
// draws the traces (or the spectrum strip), parks the marker line and, with
// the readings on, writes them. The channels shown are the model's; the
// other view controls are read as they stand.
void PlotScope(TracoryModel &model, MainControls &controls);
