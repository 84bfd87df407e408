// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// The grid timing options "50us", "0.1ms", "0.2ms", "0.5ms", "1ms" and "2ms"
// and the timing code each gives the plots.
inline constexpr int kGridTimingOptions = 6;
int picRateForOption(int option);

// The time one grid division stands for under each option, as its caption
// reads it, in microseconds: 50, 100, 200, 500, 1000 and 2000; 0 for no
// option. The time axis has ten divisions.
int gridDivisionMicroseconds(int option);
inline constexpr int kGridDivisions = 10;

// "1ms", the option start-up selects.
inline constexpr int kStartupGridOption = 4;

} // namespace tracory
