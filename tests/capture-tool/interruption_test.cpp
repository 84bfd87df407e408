// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruption.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

using namespace tracory;

// Ctrl+C raises the run's flag and does not end the process: by a signal on
// POSIX systems, by the console's event on Windows, which runs the handler on
// a thread of its own, so the flag is awaited. (Wine sends no Ctrl+Break to a
// process group, so that event is not tried.)
TEST(Interruption, CtrlCRaisesTheFlagAndLeavesTheProcessRunning)
{
#ifdef Q_OS_WIN
    // A program run from Explorer or a test runner may have no console; the
    // event needs one, as a console user's Ctrl+C has.
    if (!::GetConsoleWindow() && !::AllocConsole())
        GTEST_SKIP() << "no console can be had for the event here";
#endif
    catchInterruptions();
    ASSERT_FALSE(interruptionRequested());
#ifdef Q_OS_WIN
    ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
#else
    ASSERT_EQ(std::raise(SIGINT), 0);
#endif
    // The handler's thread gets its turn soon; ten seconds is far beyond it.
    const QDeadlineTimer deadline(10000);
    while (!interruptionRequested() && !deadline.hasExpired())
        QThread::msleep(1);
    EXPECT_TRUE(interruptionRequested());
}
