// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/gridtiming.h"

#include <array>

namespace tracory {

namespace {

// Maps a grid timing option to its plot code and division time through two tables indexed alike,
// with this range check guarding both.
bool isOption(int option)
{
    return option >= 0 && option < kGridTimingOptions;
}

} // namespace

int picRateForOption(int option)
{
    static constexpr std::array<int, kGridTimingOptions> kPicRate{1, 2, 5, 10, 20, 50};
    return isOption(option) ? kPicRate[option] : 0;
}

int gridDivisionMicroseconds(int option)
{
    static constexpr std::array<int, kGridTimingOptions> kMicroseconds{50, 100, 200, 500, 1000, 2000};
    // Option 4 gives 1000; -1 and 6 give 0.
    return isOption(option) ? kMicroseconds[option] : 0;
}

} // namespace tracory
