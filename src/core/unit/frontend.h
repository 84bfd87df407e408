// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace tracory {

// The unit's front end as bytes: the register byte of the coupling and
// attenuator switches, and the four digital-pot bytes.

// Bit 0 channel 1 divided by 10, bit 1 channel 1 DC coupled, bit 2 channel 2
// DC coupled, bit 3 channel 2 divided by 10 (the two channels' bits stand in
// opposite orders).
int registerByte(const std::array<bool, 2> &dcCoupled, const std::array<bool, 2> &attenuated);

// Channel 1 gain, channel 1 bias, channel 2 gain, channel 2 bias, each 255
// minus the setting. A setting outside 0..255 (a hand-edited settings file)
// is taken at the nearest end of the pot's range, so every byte is a byte.
std::array<int, 4> potBytes(const std::array<int, 2> &gain, const std::array<int, 2> &bias);

} // namespace tracory
