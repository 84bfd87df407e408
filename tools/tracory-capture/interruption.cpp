#include "interruption.h"

#include <QtGlobal>

#include <atomic>
#include <csignal>

namespace tracory {

namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onInterruption(int)
{
    g_requested.store(true);
}

} // namespace

void catchInterruptions()
{
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    // The waits on the port go on after the handler: the flag is for the
    // loop, not for the exchange under way.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#else
    std::signal(SIGINT, onInterruption);
    std::signal(SIGTERM, onInterruption);
#endif
}

bool interruptionRequested()
{
    return g_requested.load();
}

} // namespace tracory
