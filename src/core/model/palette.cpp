// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/palette.h"

#include "core/model/colours.h"

namespace tracory {

namespace {

// Looks up a palette square's colour and works out its place from one row-by-row index; the
// assertion keeps the table full and its rows even.
static_assert(kPaletteColours.size() == kPaletteSize && kPaletteSize % kPaletteColumns == 0);

constexpr double kFirstLeft = 120;
constexpr double kFirstTop = 720;
constexpr double kPitch = 360;

} // namespace

std::int32_t paletteColour(int index)
{
    return kPaletteColours.at(static_cast<std::size_t>(index));
}

QPointF palettePlace(int index)
{
    // Square 17 is row 2, column 1, so it stands at 120 + 360 = 480 across and 720 + 720 = 1440
    // down.
    const int row = index / kPaletteColumns;
    const int column = index % kPaletteColumns;
    return {kFirstLeft + kPitch * column, kFirstTop + kPitch * row};
}

} // namespace tracory
