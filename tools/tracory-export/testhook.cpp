// SPDX-License-Identifier: GPL-3.0-or-later
#include "testhook.h"

#include <cerrno>
#ifndef Q_OS_WIN
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;
#endif

namespace tracory {

TestHook::TestHook() : m_command(qgetenv("TRACORY_EXPORT_TEST_HOOK"))
{
    const QByteArray at = qgetenv("TRACORY_EXPORT_TEST_HOOK_AT");
    bool number = false;
    const qint64 step = at.toLongLong(&number);
    m_atStep = number && step > 0 ? step : 0;
}

void TestHook::placing()
{
    if (atPlacing())
        run();
}

void TestHook::progressed(qint64 done)
{
    if (!atPlacing() && done >= m_atStep)
        run();
}

void TestHook::run()
{
    if (!active() || m_ran)
        return;
    m_ran = true;
#ifdef Q_OS_WIN
    // The tests that plant files between the steps run on Debian.
#else
    char shell[] = "/bin/sh";
    char flag[] = "-c";
    char *arguments[] = {shell, flag, m_command.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, shell, nullptr, nullptr, arguments, environ) != 0)
        return;
    // A signal the command sends the tool interrupts the wait, not the command.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
#endif
}

void ToolProgress::progressed(qint64 done, qint64 total)
{
    if (m_terminal)
        m_terminal->progressed(done, total);
    m_hook.progressed(done);
}

} // namespace tracory
