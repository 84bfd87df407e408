// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// The display path in force. The paths are numbered 0, 1, 2 in the order
// below wherever a number stands for one: the mode byte sent to the unit, the
// index into the width calibrations of the settings file, the path options.
enum class DisplayPathKind { Scope, Spectrum, Digital };

inline constexpr int kDisplayPathCount = 3;

// The path's number.
constexpr int pathNumber(DisplayPathKind path)
{
    return static_cast<int>(path);
}

// The path of a number 0..2; any other number is no path and gives Scope.
constexpr DisplayPathKind displayPathOfNumber(int number)
{
    return number > 0 && number < kDisplayPathCount ? static_cast<DisplayPathKind>(number) : DisplayPathKind::Scope;
}

} // namespace tracory
