// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatorprocess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Starts a child program with its standard output on a pipe, then collects its output and exit
// status within time limits. The constructor and runToEnd both go through spawn: the constructor
// keeps the child and takes its first line as the terminal path, while runToEnd reads until the
// pipe closes and reaps the child before it returns. m_reaped records that the exit status has
// been collected; from then on the pid is neither signalled nor waited for, since the system may
// give it to another process.
pid_t spawn(const std::vector<std::string> &args, int *stdoutFd)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    // The pointers refer into `program` and `copies`, so neither may change before execv has run.
    std::vector<char *> argv;
    std::string program = UNIT_EMULATOR_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stdio buffers inherited from
        // the test process; callers see exit code 127.
        _exit(127);
    }
    ::close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    *stdoutFd = fds[0];
    return pid;
}

} // namespace

EmulatorProcess::EmulatorProcess(const std::vector<std::string> &args)
{
    m_pid = spawn(args, &m_stdout);
    if (m_pid > 0)
        m_slavePath = readLine(std::chrono::milliseconds(3000));
}

EmulatorProcess::~EmulatorProcess()
{
    if (m_pid > 0 && !m_reaped) {
        signal(SIGTERM);
        // An empty result means either a timeout or death by a signal, so m_reaped decides whether
        // SIGKILL is still needed.
        if (!waitForExit(std::chrono::milliseconds(2000)) && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_stdout >= 0)
        ::close(m_stdout);
}

void EmulatorProcess::signal(int signal) const
{
    if (m_pid > 0 && !m_reaped)
        kill(m_pid, signal);
}

std::optional<int> EmulatorProcess::waitForExit(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (!m_reaped) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_reaped = true;
            if (WIFEXITED(status))
                m_exitCode = WEXITSTATUS(status);
            break;
        }
        // Tested after waitpid, so even a zero limit checks the child once.
        if (done < 0 || Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_exitCode;
}

EmulatorProcess::Result EmulatorProcess::runToEnd(const std::vector<std::string> &args,
                                                  std::chrono::milliseconds limit)
{
    Result result;
    int out = -1;
    const pid_t pid = spawn(args, &out);
    if (pid <= 0)
        return result;
    const Clock::time_point deadline = Clock::now() + limit;
    char buffer[4096];
    for (;;) {
        pollfd fd { out, POLLIN, 0 };
        // Rounding up keeps a remainder such as 0.4 ms from becoming 0 and ending the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0)
            break; // the program closed its output: it has ended
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Still running at the deadline: the child is killed and reaped, and exitCode stays empty.
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (done == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

std::string EmulatorProcess::readLine(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        // One read may bring several lines or part of one; whatever follows the newline stays in
        // m_buffered for the next call.
        if (const auto end = m_buffered.find('\n'); end != std::string::npos) {
            std::string line = m_buffered.substr(0, end);
            m_buffered.erase(0, end + 1);
            return line;
        }
        pollfd fd { m_stdout, POLLIN, 0 };
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char buffer[4096];
        const ssize_t n = ::read(m_stdout, buffer, sizeof buffer);
        if (n <= 0)
            return {}; // ended without a line: a usage error, or --help
        m_buffered.append(buffer, static_cast<std::size_t>(n));
    }
}
