// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruption.h"

#include "core/files/windowsapi.h"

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

#ifdef Q_OS_WIN
// A console has no signals: Ctrl+C, Ctrl+Break and the closing of the console
// window come to a handler, on a thread of their own.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_count.fetch_add(1);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        // The process ends when this returns: the run gets a few seconds to
        // close its recording first, and ends the process itself sooner.
        g_count.fetch_add(1);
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
    // The waits on the port go on after the handler: the count is seen by
    // the run's checks between the short waits a read is made of.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
#elif defined(Q_OS_WIN)
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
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
