// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/drawing/spectrum.h"

#include <QString>

#include <optional>

namespace tracory {

struct AppState;
class TracoryModel;
struct MainControls;

// The frequency step between two ticks of the strip, as the caption line's
// labels count it: N / 40 bins at the default width.
constexpr double kSpecTickHertz = 5000;

// The frequency a label of the caption line names: a number with "Hz",
// "kHz" or "MHz", or a bare number, which counts in kHz as the labels
// beside it do ("0"). None for any other word.
std::optional<double> captionLabelHertz(const QString &label);
// Where a frequency lies on the tick strip, in its 256-unit scale.
inline constexpr double kTickStripUnits = 256;
double tickStripUnits(double hertz);
// Where a word of the caption line stands on the strip: a label under the
// tick of its frequency, the closing bar at the strip's right end; none for
// any other word.
std::optional<double> captionWordUnits(const QString &word);
// Stands each label of the caption line Text1 centred under the tick of its
// frequency on the strip Picture5, wherever the zoom puts the two.
void standCaptionUnderTicks(const MainControls &controls);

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
    const AppState &m_state;
    MainControls &m_ui;
    FFTTables m_tables;
    FFTWork m_work;
};

} // namespace tracory
