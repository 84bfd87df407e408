// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

namespace tracory {

// The main line to the unit, as the capture keeps it. The tool box sends its
// calibration over it when no capture runs, and must keep its own exchange
// off the port a running capture holds; an interface rather than the capture
// itself, so that the tool box needs nothing of the main window.
class UnitLink
{
public:
    virtual ~UnitLink() = default;

    // Opens the main port on ComPort at the speed in force.
    virtual MaybeFailure openPort() = 0;
    virtual void closePort() = 0;
    // The configuration exchange: register, pot and mode bytes, as a capture
    // cycle sends them after a front-end change.
    virtual void sendConfiguration() = 0;
    // The port a running capture holds, 1 or 2; 0 when none runs.
    virtual int heldPort() const = 0;
};

} // namespace tracory
