#pragma once

namespace tracory {

// The grid timing options "50us", "0.1ms", "0.2ms", "0.5ms", "1ms" and "2ms"
// and the timing code each gives the plots.
inline constexpr int kGridTimingOptions = 6;
int picRateForOption(int option);

} // namespace tracory
