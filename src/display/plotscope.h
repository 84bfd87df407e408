#pragma once

struct AppState;
struct MainControls;

// Redraws the trace area from the channel buffers: finds the trigger point,
// draws the traces (or the spectrum strip), parks the marker line and, with
// the readings on, writes them. Reads the view controls as they stand.
void PlotScope(AppState &state, MainControls &controls);
