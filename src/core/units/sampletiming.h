// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tracory {

// The time between samples, as the display's time axis implies it: the Scope
// grid shows 100 x PicRate samples over its ten divisions of the grid option's
// time. The unit's own sampling clock cannot be known here (the grid option is
// never sent to it), so the display's is taken; the Digital strips, which show
// a narrower window of 20 x PicRate samples and no labelled time grid, are
// taken at the same clock as the Scope grid at that option.
//
// The grid option 0..5 ("50us" .. "2ms") in force when the samples were
// taken; every function gives 0 for no option.
double secondsPerSample(int gridOption);
double sampleRateHz(int gridOption);                  // 1 / secondsPerSample
std::int64_t sampleRateHzRounded(int gridOption);

// The samples the Scope grid spans at the option: 100 x PicRate.
int gridSamples(int gridOption);

} // namespace tracory
