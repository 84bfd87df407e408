// SPDX-License-Identifier: GPL-3.0-or-later
#include "stopsignals.h"

#include "core/files/windowsapi.h"

#include <QtGlobal>

#include <csignal>

namespace tracory {

namespace {

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onStopSignal(int)
{
    g_stop.store(true);
}

#ifdef Q_OS_WIN
// A console has no signals: Ctrl+C, Ctrl+Break and the closing of its window
// come to a handler, on a thread of its own. The first one asks the export to
// stop; the next one is the system's own.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    if (g_stop.exchange(true))
        return FALSE;
    if (event == CTRL_CLOSE_EVENT)
        ::Sleep(4000); // the process ends when this returns: time to remove the temporaries
    return TRUE;
}
#endif

} // namespace

void catchStopSignals()
{
#ifdef Q_OS_WIN
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write that waits on a pipe returns, so that the stop
    // is seen. SA_RESETHAND: the second signal is the system's own.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

const std::atomic<bool> &stopRequested()
{
    return g_stop;
}

} // namespace tracory
