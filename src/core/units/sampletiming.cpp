// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/units/sampletiming.h"

#include "core/drawing/scopetrace.h"
#include "core/unit/gridtiming.h"

#include <cmath>

namespace tracory {

// Derives the time between samples and the sample rate from a grid option, each function building
// on the one before, so that a PicRate of 0 gives 0 throughout.
int gridSamples(int gridOption)
{
    return kScopeSamplesPerPicRate * picRateForOption(gridOption);
}

double secondsPerSample(int gridOption)
{
    const int samples = gridSamples(gridOption);
    // Without this, an option with no samples would divide by zero below.
    if (samples <= 0)
        return 0;
    const double gridSeconds = kGridDivisions * gridDivisionMicroseconds(gridOption) * 1e-6;
    return gridSeconds / samples;
}

double sampleRateHz(int gridOption)
{
    const double seconds = secondsPerSample(gridOption);
    return seconds > 0 ? 1.0 / seconds : 0;
}

std::int64_t sampleRateHzRounded(int gridOption)
{
    return std::llround(sampleRateHz(gridOption));
}

} // namespace tracory
