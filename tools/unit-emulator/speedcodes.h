// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// The unit's line speeds and the code bytes that select them after a "V".
struct SpeedCode
{
    int baud;
    std::uint8_t code;
};

inline constexpr SpeedCode kSpeedCodes[] = {
    { 9600, 79 }, { 19200, 64 }, { 38400, 32 }, { 57600, 21 }, { 115200, 10 },
};

inline constexpr int kDefaultBaud = 9600;

constexpr std::optional<int> baudForCode(std::uint8_t code)
{
    for (const SpeedCode &entry : kSpeedCodes) {
        if (entry.code == code)
            return entry.baud;
    }
    return std::nullopt;
}

constexpr bool isUnitSpeed(int baud)
{
    for (const SpeedCode &entry : kSpeedCodes) {
        if (entry.baud == baud)
            return true;
    }
    return false;
}
