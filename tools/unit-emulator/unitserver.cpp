// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitserver.h"

#include "ptylink.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

constexpr int kParentCheckMs = 200;
constexpr std::chrono::milliseconds kQuietLine(1000);
constexpr int kHangUpGraceMs = 2000;
constexpr int kHangUpCheckMs = 10;
constexpr int kHangUpSettleMs = 50;
constexpr std::size_t kReadChunk = 4096;

std::string describe(std::uint8_t byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return std::string("\"") + static_cast<char>(byte) + "\"";
    return std::to_string(byte);
}

} // namespace

UnitServer::UnitServer(PtyLink &link, const EmulatorOptions &options, int stopFd)
    : m_link(link)
    , m_options(options)
    , m_stopFd(stopFd)
    , m_protocol(options.faults)
    , m_pacer(options.pacing)
    , m_started(Clock::now())
    , m_nextParentCheck(m_started)
    , m_lastActivity(m_started)
    , m_unitBaud(options.baud)
{
}

int UnitServer::run()
{
#ifdef __linux__
    // A sleep of the loop ends up to the timer slack late (50 us by default), which at the
    // higher speeds is most of a byte; the unit's own clock is not that loose.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    log("listening at " + std::to_string(m_unitBaud) + " baud on " + m_link.slavePath());
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (!writeDue(now))
            return 1;
        releaseIfQuiet(now);
        if (m_out.empty()) {
            lineIdle();
            if (m_hangUpPending) {
                waitForReader();
                log("hanging up");
                return 0;
            }
        }

        pollfd fds[2] = {
            { m_link.masterFd(), static_cast<short>(POLLIN | (m_writeBlocked ? POLLOUT : 0)), 0 },
            { m_stopFd, POLLIN, 0 },
        };
        // Byte times at the higher speeds are far below a millisecond: wait to the nanosecond,
        // or every reply would end up to a millisecond late.
        const std::optional<Clock::duration> wait = pollTimeout(now);
        timespec waitSpec {};
        if (wait) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*wait).count();
            waitSpec.tv_sec = static_cast<time_t>(ns / 1000000000);
            waitSpec.tv_nsec = static_cast<long>(ns % 1000000000);
        }
        if (ppoll(fds, 2, wait ? &waitSpec : nullptr, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            log(std::string("poll failed: ") + std::strerror(errno));
            return 1;
        }
        if (fds[1].revents) {
            log("stopped by a signal");
            return 0;
        }
        if (parentGone()) {
            log("parent " + std::to_string(m_options.parentPid) + " is gone");
            return 0;
        }
        if (fds[0].revents & POLLOUT)
            m_writeBlocked = false;
        if ((fds[0].revents & POLLIN) && !readRequests())
            return 1;
        if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Cannot happen while our own slave descriptor is open; never spin on it.
            log("the terminal hung up");
            return 1;
        }
    }
}

bool UnitServer::readRequests()
{
    std::uint8_t buffer[kReadChunk];
    const ssize_t count = read(m_link.masterFd(), buffer, sizeof buffer);
    if (count < 0)
        return errno == EAGAIN || errno == EINTR;
    m_lastActivity = Clock::now();
    m_quietHandled = false;
    if (m_hangUpPending)
        return true;

    // The unit hears a byte only when the front end sent it at the unit's speed; what came at
    // another speed is noise to its UART.
    const int lineBaud = m_link.lineBaud();
    if (lineBaud != m_unitBaud) {
        log("ignored " + std::to_string(count) + " byte(s) sent at " + std::to_string(lineBaud)
            + " baud; the unit listens at " + std::to_string(m_unitBaud));
        return true;
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started);
    for (ssize_t i = 0; i < count && !m_hangUpPending; ++i) {
        const UnitReply reply = m_protocol.receive(buffer[i], now);
        if (m_options.verbose) {
            std::string text = "got " + describe(buffer[i]) + ", ";
            if (reply.bytes.empty())
                text += "no answer";
            else if (reply.bytes.size() == 1)
                text += "answer " + describe(reply.bytes.front());
            else
                text += "block of " + std::to_string(reply.bytes.size()) + " bytes";
            log(text);
        }
        queueReply(reply);
    }
    return true;
}

void UnitServer::queueReply(const UnitReply &reply)
{
    if (!reply.bytes.empty()) {
        m_pacer.setBaud(m_unitBaud);
        m_pacer.add(reply.bytes.size(), Clock::now());
        m_out.insert(m_out.end(), reply.bytes.begin(), reply.bytes.end());
    }
    if (reply.newBaud)
        m_pendingBaud = reply.newBaud;
    if (reply.hangUp)
        m_hangUpPending = true;
}

bool UnitServer::writeDue(Clock::time_point now)
{
    m_released += m_pacer.release(now);
    if (m_released == 0 || m_writeBlocked)
        return true;
    const ssize_t written = write(m_link.masterFd(), m_out.data() + m_outPos, m_released);
    if (written < 0) {
        if (errno == EAGAIN || errno == EINTR) {
            // The port's input buffer is full (nobody reading); wait until it takes more.
            m_writeBlocked = errno == EAGAIN;
            return true;
        }
        log(std::string("write failed: ") + std::strerror(errno));
        return false;
    }
    m_lastActivity = now;
    m_quietHandled = false;
    m_outPos += static_cast<std::size_t>(written);
    m_released -= static_cast<std::size_t>(written);
    if (m_outPos == m_out.size()) {
        m_out.clear();
        m_outPos = 0;
    }
    return true;
}

void UnitServer::lineIdle()
{
    // A new speed applies once the echo of its code has left at the old one.
    if (m_pendingBaud) {
        m_unitBaud = m_pendingBaud;
        m_pendingBaud = 0;
        log("now listening at " + std::to_string(m_unitBaud) + " baud");
    }
}

auto UnitServer::pollTimeout(Clock::time_point now) const -> std::optional<Clock::duration>
{
    if (m_released > 0 && !m_writeBlocked)
        return Clock::duration::zero();
    std::optional<Clock::duration> timeout; // nothing due: wait for a request or a signal
    auto until = [&timeout, now](Clock::time_point when) {
        const Clock::duration wait = std::max(when - now, Clock::duration::zero());
        timeout = timeout ? std::min(*timeout, wait) : wait;
    };
    // While the port takes nothing, only POLLOUT can help; the pacer's deadlines would just
    // wake the loop for bytes it cannot write.
    if (const auto next = m_pacer.nextRun(); next && !m_writeBlocked)
        until(*next);
    if (m_options.parentPid > 0)
        until(m_nextParentCheck);
    if (!m_quietHandled)
        until(m_lastActivity + kQuietLine);
    return timeout;
}

bool UnitServer::parentGone()
{
    if (m_options.parentPid <= 0)
        return false;
    const Clock::time_point now = Clock::now();
    if (now < m_nextParentCheck)
        return false;
    m_nextParentCheck = now + std::chrono::milliseconds(kParentCheckMs);
    return kill(m_options.parentPid, 0) != 0 && errno == ESRCH;
}

void UnitServer::releaseIfQuiet(Clock::time_point now)
{
    // A quiet line means no front end is in the middle of an exchange; one that still holds the
    // port loses nothing but the refusal of a second opener.
    if (m_quietHandled || now < m_lastActivity + kQuietLine)
        return;
    m_link.releaseExclusiveUse();
    m_quietHandled = true;
}

void UnitServer::waitForReader()
{
    // Give the front end the chance to read the last block before the line goes dead, as it
    // would have had it on a real cable; but do not wait for a reader that never comes. Bytes
    // just written may not have reached the port's queue yet, so an empty queue counts only once
    // it has stayed empty for a while.
    int emptyFor = 0;
    for (int waited = 0; waited < kHangUpGraceMs && emptyFor < kHangUpSettleMs;
         waited += kHangUpCheckMs) {
        pollfd stop { m_stopFd, POLLIN, 0 };
        if (poll(&stop, 1, kHangUpCheckMs) > 0)
            return;
        emptyFor = m_link.unreadBytes() == 0 ? emptyFor + kHangUpCheckMs : 0;
    }
}

void UnitServer::log(const std::string &text) const
{
    if (m_options.verbose)
        std::fprintf(stderr, "unit-emulator: %s\n", text.c_str());
}
