// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/frontend.h"

#include <gtest/gtest.h>

#include <array>

using namespace tracory;

TEST(FrontEnd, RegisterByte)
{
    const struct
    {
        std::array<bool, 2> dc;
        std::array<bool, 2> atn;
        int reg;
    } cases[] = {
        {{true, true}, {true, true}, 15},
        {{true, false}, {false, true}, 10},
        {{false, false}, {false, false}, 0},
        {{false, false}, {true, false}, 1},
        {{false, true}, {false, false}, 4},
    };
    // From the highest bit down the byte holds dc[0], dc[1], atn[1], atn[0]. The second case sets
    // dc[0] and atn[1], which gives 8 + 2 = 10.
    for (const auto &c : cases)
        EXPECT_EQ(registerByte(c.dc, c.atn), c.reg);
}

TEST(FrontEnd, PotBytesAreAlwaysBytes)
{
    // Each result is 255 minus its input, after limiting that to 0 to 255, and the two arguments
    // alternate: 255 - 128 = 127, 255 - 255 = 0, 255 - 0 = 255, 255 - 63 = 192.
    EXPECT_EQ(potBytes({128, 0}, {255, 63}), (std::array<int, 4>{127, 0, 255, 192}));
    // What a hand-edited settings file may hold is brought to the pot's range.
    EXPECT_EQ(potBytes({300, -5}, {256, 32767}), (std::array<int, 4>{0, 0, 255, 0}));
}
