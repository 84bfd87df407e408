#pragma once

#include "core/drawing/spectrum.h"

namespace tracory {

struct AppState;
class TracoryModel;
struct MainControls;

// The spectrum of channel 1 in the spectrum area, with the tick strip under
// it. Owns the tables and the work arrays of the last run.
class SpectrumDisplay
{
public:
    explicit SpectrumDisplay(TracoryModel &model, MainControls &controls);

    // Builds the tables, once at start-up.
    void SetupFFT();
    // Recomputes the spectrum from ChanData(0) and redraws it.
    void Analysis();
    // The ticks of the strip under the spectrum.
    void drawTicks();

    const FFTTables &tables() const { return m_tables; }
    const FFTWork &work() const { return m_work; }

private:
    TracoryModel &m_model;
    AppState &m_state;
    MainControls &m_ui;
    FFTTables m_tables;
    FFTWork m_work;
};

} // namespace tracory
