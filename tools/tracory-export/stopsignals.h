// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace tracory {

// SIGINT and SIGTERM ask the export to stop: the first sets the flag, which
// the export looks at between records and pictures and in any write that
// waits, and then removes its temporaries and ends. A second one ends the
// tool at once, as it would have without this (its temporaries are cleared
// by the next export of the same output).
void catchStopSignals();
const std::atomic<bool> &stopRequested();

} // namespace tracory
