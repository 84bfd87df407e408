/*
 * Supplies the tool box palette: the colour value of each cell and the place of its top left
 * corner, both found from the cell's index.
 */
#include "toolbox/palette.h"

#include <array>

namespace {

// The button face, as ui/colour.h names it; the core cannot include that
// header (it needs Qt Gui).
constexpr std::int32_t kButtonFaceReference = static_cast<std::int32_t>(0x8000000Fu);

// Values are 0x00BBGGRR, so 0x000000FF is red. Entry 16 is a system colour reference and has to be
// resolved through a palette before painting.
constexpr std::array<std::int32_t, kPaletteSize> kColours{
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF,
    0x00E0E0E0, 0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF,
    kButtonFaceReference, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF,
    0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000, 0x00C00000, 0x00C000C0,
    0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080,
    0x00000000, 0x00000040, 0x00404080, 0x00004040, 0x00004000, 0x00404000, 0x00400000, 0x00400040,
};

constexpr double kFirstLeft = 120;
constexpr double kFirstTop = 720;
constexpr double kPitch = 360;

} // namespace

std::int32_t paletteColour(int index)
{
    // A negative index becomes a huge unsigned one, so at() throws for it as well.
    return kColours.at(static_cast<std::size_t>(index));
}

QPointF palettePlace(int index)
{
    // Cells run row by row: row 1, column 2 lies at 120 + 720 = 840 and 720 + 360 = 1080.
    const int row = index / kPaletteColumns;
    const int column = index % kPaletteColumns;
    return {kFirstLeft + kPitch * column, kFirstTop + kPitch * row};
}
