// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/unit/halvoserial.h"

#include <QString>

#include <optional>

namespace tracory {

// The unit's own line speed is changed by "V" and a code byte, always at
// 9600 baud, whatever the PC side is set to: the speed a unit just switched
// on listens at.
inline constexpr double kBaudChangeLineSpeed = kUnitStartSpeed;
inline constexpr int kBaudChangeTimeLimit = 4;

// The code byte of a speed the unit offers; nothing for any other speed.
std::optional<int> speedCode(double baud);

// The number a speed text starts with: "57600  Baud" gives 57600, a text
// without leading digits 0. Leading blanks are skipped.
double speedInText(const QString &text);

struct BaudChangeOutcome
{
    bool changed = false;     // the unit echoed "V" and then the code byte
    MaybeFailure openFailure; // the port could not be opened; nothing was sent
};

// Opens the port at 9600 baud, sends "V" and, when it is echoed, the code
// byte, and closes the port again. A silent unit costs at most two reads of
// the time limit.
BaudChangeOutcome changeUnitBaud(HalvoSerial &serial, int portNumber, int code);

// What the result label reads after a change.
QString baudChangeCaption(bool changed, double baudrate, int code);

} // namespace tracory
