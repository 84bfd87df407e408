// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace tracory {

// The line speeds the unit offers, in bits per second. The unit listens at
// the first after it is switched on.
inline constexpr std::array<int, 5> kUnitLineSpeeds{9600, 19200, 38400, 57600, 115200};
inline constexpr int kUnitStartSpeed = kUnitLineSpeeds[0];

constexpr bool isUnitLineSpeed(double baud)
{
    for (const int speed : kUnitLineSpeeds) {
        if (baud == speed)
            return true;
    }
    return false;
}

} // namespace tracory
