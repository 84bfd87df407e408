// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>

#include <cstdint>

namespace tracory {

// The tool box's 48-colour palette: six rows of eight squares.
inline constexpr int kPaletteSize = 48;
inline constexpr int kPaletteColumns = 8;
inline constexpr double kPaletteSquareTwips = 255;

// The colour of square i (0x00BBGGRR). Square 16 has no colour of its own: it
// is the desktop's button face and hands on that system colour's reference,
// so a trace given it follows the desktop's scheme.
std::int32_t paletteColour(int index);

// Where square i stands in the colour panel, in twips.
QPointF palettePlace(int index);

} // namespace tracory
