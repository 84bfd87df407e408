// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// Ctrl+C (SIGINT) and SIGTERM (on Windows: the console's Ctrl+C, Ctrl+Break
// and the closing of its window) only count, and the run looks at the count
// between captures and while it waits on the line: the first asks for the
// capture in hand to be finished and recorded whole, the second for the run
// to end at once, before the next block, dropping the capture in hand. No
// exchange is cut off half way. SIGPIPE is ignored, so that a closed
// standard output is an error the run reports rather than its end.
void catchInterruptions();
bool interruptionRequested();
// The interruptions so far.
int interruptionCount();

} // namespace tracory
