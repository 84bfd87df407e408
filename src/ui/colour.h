#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colours are stored as 0x00BBGGRR values (red in the low byte); a value with
// the top bit set names one of the desktop's colours by its index.
inline constexpr std::int32_t kSystemColourFlag = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000Fu);
inline constexpr std::int32_t kMenuColour = static_cast<std::int32_t>(0x80000004u);

inline constexpr bool isSystemColour(std::int32_t value)
{
    return (static_cast<std::uint32_t>(value) & 0x80000000u) != 0;
}

// The colour a value stands for; system colours come from the palette.
QColor colourFromValue(std::int32_t value, const QPalette &palette);
QColor colourFromValue(std::int32_t value);

// The 0x00BBGGRR value of a colour.
std::int32_t valueFromColour(const QColor &colour);
