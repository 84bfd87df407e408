// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/frontend.h"

#include <algorithm>

namespace tracory {

// Packs the front-end switches into one byte and turns pot settings into inverted bytes, keeping
// no state.
int registerByte(const std::array<bool, 2> &dcCoupled, const std::array<bool, 2> &attenuated)
{
    return (attenuated[0] ? 1 : 0) | (dcCoupled[0] ? 2 : 0) | (dcCoupled[1] ? 4 : 0) | (attenuated[1] ? 8 : 0);
}

std::array<int, 4> potBytes(const std::array<int, 2> &gain, const std::array<int, 2> &bias)
{
    // Clamping precedes the subtraction: 63 gives 192, 300 gives 0, -5 gives 255.
    auto pot = [](int setting) { return 255 - std::clamp(setting, 0, 255); };
    return {pot(gain[0]), pot(bias[0]), pot(gain[1]), pot(bias[1])};
}

} // namespace tracory
