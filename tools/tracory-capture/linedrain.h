// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace tracory {

class HalvoSerial;

// What draining the line came to.
struct DrainOutcome
{
    qint64 bytes = 0;   // what came and was thrown away
    bool quiet = false; // the line fell quiet; false: it was still sending at the bound, or the port failed
};

// A unit whose last fetch was cut off (a run killed in the middle of a
// block) goes on sending the rest of it after the port is opened again, and
// emptying the port's input then cannot take what is still on the line. The
// bytes are read and thrown away until the line has been quiet for one read
// of quietUnits time units (HalvoSerial::kTimeUnitMs each), at most
// maxReads reads, so a line that never falls quiet still lets the run go
// on. The serial control's read settings are as they were afterwards.
DrainOutcome drainLine(HalvoSerial &serial, int quietUnits = 1, int maxReads = 20);

} // namespace tracory
