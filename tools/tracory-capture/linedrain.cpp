// SPDX-License-Identifier: GPL-3.0-or-later
#include "linedrain.h"

#include "core/unit/halvoserial.h"

namespace tracory {

namespace {

// More than a read of one time unit can bring at any line speed the unit
// knows, so that each read lasts its whole time unless the port fails.
constexpr int kDrainReadCount = 4096;

} // namespace

DrainOutcome drainLine(HalvoSerial &serial, int quietUnits, int maxReads)
{
    const int readCount = serial.ReadCount;
    const int readTimeLimit = serial.ReadTimeLimit;
    serial.ReadCount = kDrainReadCount;
    serial.ReadTimeLimit = quietUnits;
    DrainOutcome outcome;
    for (int read = 0; read < maxReads && !serial.linkFailure(); ++read) {
        const QByteArray thrown = serial.ReadText();
        if (thrown.isEmpty() && !serial.linkFailure()) {
            outcome.quiet = true;
            break;
        }
        outcome.bytes += thrown.size();
    }
    serial.ReadCount = readCount;
    serial.ReadTimeLimit = readTimeLimit;
    return outcome;
}

} // namespace tracory
