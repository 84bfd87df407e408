// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Register bits as the front end packs them: channel 1 has the attenuator below its coupling
// switch, channel 2 the other way round.
inline constexpr std::uint8_t kRegAttenuator1 = 0x01;
inline constexpr std::uint8_t kRegDcCoupled1 = 0x02;
inline constexpr std::uint8_t kRegDcCoupled2 = 0x04;
inline constexpr std::uint8_t kRegAttenuator2 = 0x08;

inline constexpr std::uint8_t kModeScope = 0;
inline constexpr std::uint8_t kModeSpectrum = 1;
inline constexpr std::uint8_t kModeDigital = 2;

// The bytes of the last configuration exchange, exactly as they came on the wire. The pot bytes
// are 255 minus the pot setting. The defaults are what a freshly started front end sends
// (AC coupling, no attenuator, gain setting 128, bias setting 63), so a capture asked for before
// any configuration still looks sensible.
struct UnitSettings
{
    std::uint8_t reg = 0;
    std::array<std::uint8_t, 4> pots { 127, 192, 127, 192 }; // gain 1, bias 1, gain 2, bias 2
    std::uint8_t mode = kModeScope;

    bool operator==(const UnitSettings &) const = default;
};
