// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/colours.h"
#include "ui/colour.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace tracory;

// Checks that 32-bit colour values convert to QColor and back without loss, and that system colour
// values are resolved through a palette.
TEST(Colour, ValuesAreBlueGreenRedWithRedInTheLowByte)
{
    // 0x00FFFF80 tells the byte order apart: its low byte 0x80 is red, while green and blue are
    // 0xFF.
    const struct
    {
        std::int32_t value;
        QColor colour;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},     {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},     {0x00FFFF80, QColor(0x80, 0xFF, 0xFF)},
        {16777215, QColor(255, 255, 255)},   {0, QColor(0, 0, 0)},
        {0x00404080, QColor(0x80, 0x40, 0x40)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(colourFromValue(c.value), c.colour) << c.value;
        EXPECT_EQ(valueFromColour(c.colour), c.value) << c.value;
    }
}

TEST(Colour, SystemColoursComeFromThePalette)
{
    QPalette palette;
    // The two roles get different colours, so a lookup through the wrong role fails.
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Window, QColor(4, 5, 6));
    EXPECT_TRUE(isSystemColour(kButtonFace));
    EXPECT_FALSE(isSystemColour(0x00FFFFFF));
    EXPECT_EQ(colourFromValue(kButtonFace, palette), QColor(1, 2, 3));
    EXPECT_EQ(colourFromValue(kMenuColour, palette), QColor(4, 5, 6));
    // The top bit is set, so the value is negative as a std::int32_t.
    EXPECT_EQ(kButtonFace, static_cast<std::int32_t>(0x8000000F));
}
