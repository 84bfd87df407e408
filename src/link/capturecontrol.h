#pragma once

struct AppState;
struct MainControls;

// Capture control: the Start and Stop of captures, the capture timer,
// recording, and the grid timing options.
class CaptureControl
{
public:
    CaptureControl(AppState &state, MainControls &controls);

    // The grid timing option i was chosen.
    void picrate_Click(int index);

private:
    AppState &m_state;
};
