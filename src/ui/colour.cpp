// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/colour.h"

#include <QGuiApplication>

namespace tracory {

namespace {

// Converts between 0x00BBGGRR values and QColor. A value with the top bit set holds a desktop
// colour index, which roleOf turns into a palette group and role, so the result depends on the
// palette used; other values are unpacked byte by byte. The way back yields plain values only, so
// a system colour that has passed through QColor no longer follows the palette.
struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Desktop colour indices of the classic desktop, as palette roles.
SystemRole roleOf(std::uint32_t index)
{
    switch (index) {
    case 0: return {QPalette::Active, QPalette::Mid};             // scroll bar
    case 4: return {QPalette::Active, QPalette::Window};          // menu
    case 5: return {QPalette::Active, QPalette::Base};            // window
    case 6: return {QPalette::Active, QPalette::Shadow};          // window frame
    case 7: return {QPalette::Active, QPalette::WindowText};      // menu text
    case 8: return {QPalette::Active, QPalette::Text};            // window text
    case 12: return {QPalette::Active, QPalette::Dark};           // application workspace
    case 13: return {QPalette::Active, QPalette::Highlight};
    case 14: return {QPalette::Active, QPalette::HighlightedText};
    case 15: return {QPalette::Active, QPalette::Button};         // button face
    case 16: return {QPalette::Active, QPalette::Dark};           // button shadow
    case 17: return {QPalette::Disabled, QPalette::Text};         // grey text
    case 18: return {QPalette::Active, QPalette::ButtonText};
    case 20: return {QPalette::Active, QPalette::Light};          // button highlight
    case 21: return {QPalette::Active, QPalette::Shadow};         // 3D dark shadow
    case 22: return {QPalette::Active, QPalette::Midlight};       // 3D light
    case 23: return {QPalette::Active, QPalette::ToolTipText};
    case 24: return {QPalette::Active, QPalette::ToolTipBase};
    // An index without a case, such as 1, takes the window colour.
    default: return {QPalette::Active, QPalette::Window};
    }
}

} // namespace

QColor colourFromValue(std::int32_t value, const QPalette &palette)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (isSystemColour(value)) {
        // Only the low 16 bits select the colour: 0x8000000F gives index 15, the button face.
        const SystemRole r = roleOf(bits & 0xFFFFu);
        return palette.color(r.group, r.role);
    }
    // 0x00FF8000 gives red 0, green 128, blue 255; bits 24 to 30 are ignored.
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

QColor colourFromValue(std::int32_t value)
{
    // The application's palette is read at each call; a palette set on one widget has no effect
    // here.
    return colourFromValue(value, QGuiApplication::palette());
}

std::int32_t valueFromColour(const QColor &colour)
{
    // Colours held in another model, such as HSV, become RGB first. Alpha is dropped and the top
    // byte stays 0, so the result never counts as a system colour.
    const QColor rgb = colour.toRgb();
    return static_cast<std::int32_t>(std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8)
                                     | (std::uint32_t(rgb.blue()) << 16));
}

} // namespace tracory
