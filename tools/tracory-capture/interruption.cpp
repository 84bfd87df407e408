#include "interruption.h"

#include <QtGlobal>

#include <atomic>
#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tracory {

namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onInterruption(int)
{
    g_requested.store(true);
}

#ifdef Q_OS_WIN
// A console has no signals: Ctrl+C, Ctrl+Break and the closing of the console
// window come to a handler, on a thread of their own.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_requested.store(true);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        // The process ends when this returns: the run gets a few seconds to
        // close its recording first, and ends the process itself sooner.
        g_requested.store(true);
        ::Sleep(4000);
        return TRUE;
    default: return FALSE;
    }
}
#endif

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
#elif defined(Q_OS_WIN)
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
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
