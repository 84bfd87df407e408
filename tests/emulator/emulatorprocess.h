// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// One run of the emulator binary, stopped and reaped when the object goes, whatever the test did.
class EmulatorProcess
{
public:
    // Starts the emulator with `args` and waits (bounded) for the terminal path it prints.
    explicit EmulatorProcess(const std::vector<std::string> &args);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess &) = delete;
    EmulatorProcess &operator=(const EmulatorProcess &) = delete;

    bool isReady() const { return !m_slavePath.empty(); }
    const std::string &slavePath() const { return m_slavePath; }
    pid_t pid() const { return m_pid; }

    void signal(int signal) const;
    // The exit code once the process has ended within `limit`; nothing if it still runs or was
    // killed by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

    // Runs the emulator to its end (bounded) and returns its exit code and standard output.
    struct Result
    {
        std::optional<int> exitCode;
        std::string output;
    };
    static Result runToEnd(const std::vector<std::string> &args, std::chrono::milliseconds limit);

private:
    std::string readLine(std::chrono::milliseconds limit);

    pid_t m_pid = -1;
    int m_stdout = -1;
    bool m_reaped = false;
    std::optional<int> m_exitCode;
    std::string m_buffered;
    std::string m_slavePath;
};
