#include "stopsignals.h"

#include <csignal>

namespace tracory {

namespace {

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onStopSignal(int)
{
    g_stop.store(true);
}

} // namespace

void catchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write that waits on a pipe returns, so that the stop
    // is seen. SA_RESETHAND: the second signal is the system's own.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

const std::atomic<bool> &stopRequested()
{
    return g_stop;
}

} // namespace tracory
