#pragma once

namespace tracory {

// Ctrl+C (SIGINT) and SIGTERM (on Windows: the console's Ctrl+C, Ctrl+Break
// and the closing of its window) only raise a flag, which the run looks at
// between captures: the capture in hand is finished and recorded whole, and
// no exchange is cut off half way. Every exchange has a time limit, so the
// flag is seen within one capture's time.
void catchInterruptions();
bool interruptionRequested();

} // namespace tracory
