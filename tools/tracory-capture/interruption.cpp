#include "interruption.h"

#include <QtGlobal>

#include <atomic>
#include <csignal>

namespace tracory {

namespace {

std::atomic<int> g_count{0};
static_assert(std::atomic<int>::is_always_lock_free, "the count is raised from a signal handler");

extern "C" void onInterruption(int)
{
    g_count.fetch_add(1);
}

} // namespace

void catchInterruptions()
{
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    // The waits on the port go on after the handler: the count is seen by
    // the run's checks between the short waits a read is made of.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
#else
    std::signal(SIGINT, onInterruption);
    std::signal(SIGTERM, onInterruption);
#endif
}

bool interruptionRequested()
{
    return interruptionCount() > 0;
}

int interruptionCount()
{
    return g_count.load();
}

} // namespace tracory
