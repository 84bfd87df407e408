// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bytepacer.h"
#include "emulatoroptions.h"
#include "unitprotocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PtyLink;

// The emulator's main loop: reads requests from the terminal, hands them to the protocol when
// they came at the unit's speed, and writes the replies at line pace. It sleeps in poll() between
// events and wakes for the next run of bytes due, a stop request on `stopFd` or the parent check.
class UnitServer
{
public:
    UnitServer(PtyLink &link, const EmulatorOptions &options, int stopFd);

    // Runs until stopped, the watched parent is gone or the unit hangs up. Returns the exit code.
    int run();

private:
    using Clock = BytePacer::Clock;

    bool readRequests();
    void queueReply(const UnitReply &reply);
    bool writeDue(Clock::time_point now);
    void lineIdle();
    std::optional<Clock::duration> pollTimeout(Clock::time_point now) const;
    bool parentGone();
    void releaseIfQuiet(Clock::time_point now);
    void waitForReader();
    void log(const std::string &text) const;

    PtyLink &m_link;
    EmulatorOptions m_options;
    int m_stopFd;
    UnitProtocol m_protocol;
    BytePacer m_pacer;
    Clock::time_point m_started;
    Clock::time_point m_nextParentCheck;
    Clock::time_point m_lastActivity;
    bool m_quietHandled = false;
    int m_unitBaud;
    int m_pendingBaud = 0;
    bool m_hangUpPending = false;
    bool m_writeBlocked = false;
    std::vector<std::uint8_t> m_out;
    std::size_t m_outPos = 0;
    std::size_t m_released = 0; // bytes past the pacer not yet taken by the terminal
};
