// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tracory {

// How the toolkit's controls take a colour: a value 0x00BBGGRR (red in the
// low byte), or, with the top bit set, one of the desktop's colours by its
// index, looked up in the palette when painted so that it follows the
// desktop's scheme.

inline constexpr std::int32_t kSystemColourFlag = static_cast<std::int32_t>(0x80000000u);

inline constexpr bool isSystemColour(std::int32_t value)
{
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(kSystemColourFlag)) != 0;
}

// What a control shows until it is given a colour.
inline constexpr std::int32_t kPictureDefaultBackground = 0x00FFFFFF; // white
inline constexpr std::int32_t kLineDefaultColour = 0x00000000;        // black
inline constexpr std::int32_t kShapeDefaultBorderColour = 0x00000000; // black

} // namespace tracory
