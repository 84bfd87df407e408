// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytepacer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kBitsPerChar = 10;
constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;
// A run spans at most this share of its reply's line time.
constexpr std::uint64_t kRunsPerReply = 100;

// Bit counts times nanoseconds outgrow 64 bits after about 9 * 10^8 bytes (a day at 115200 baud);
// 128 bits hold any byte count times any speed.
__extension__ typedef unsigned __int128 Wide;

} // namespace

BytePacer::BytePacer(bool enabled)
    : m_enabled(enabled)
{
}

void BytePacer::setBaud(int baud)
{
    if (baud <= 0 || baud == m_baud)
        return;
    // The bytes already out keep the times of the old speed.
    m_base = lineFree();
    m_sent = 0;
    m_baud = baud;
}

void BytePacer::add(std::size_t count, Clock::time_point now)
{
    // After a pause the line has been idle: the next byte starts now, not in the past.
    if (m_pending == 0 && lineFree() < now) {
        m_base = now;
        m_sent = 0;
    }
    m_pending += count;
    // count / 100 bytes span a hundredth of the reply; a run of n bytes holds its first back by
    // n - 1 byte times.
    if (count > 0)
        m_replies.push_back({ count, count / kRunsPerReply + 1 });
}

std::size_t BytePacer::release(Clock::time_point now)
{
    if (!m_enabled) {
        const std::size_t all = m_pending;
        m_pending = 0;
        m_replies.clear();
        return all;
    }
    const std::uint64_t due = bytesDueBy(now);
    const std::uint64_t ready = due > m_sent ? due - m_sent : 0;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(ready, m_pending));
    m_sent += count;
    m_pending -= count;
    takeFromReplies(count);
    return count;
}

void BytePacer::takeFromReplies(std::size_t count)
{
    while (count > 0 && !m_replies.empty()) {
        Reply &front = m_replies.front();
        const std::size_t taken = std::min(count, front.left);
        front.left -= taken;
        count -= taken;
        if (front.left == 0)
            m_replies.pop_front();
    }
}

std::optional<BytePacer::Clock::time_point> BytePacer::nextRelease() const
{
    if (m_pending == 0)
        return std::nullopt;
    if (!m_enabled)
        return Clock::time_point {};
    return endOfByte(m_sent);
}

std::optional<BytePacer::Clock::time_point> BytePacer::nextRun() const
{
    if (m_pending == 0 || !m_enabled || m_replies.empty())
        return nextRelease();
    const Reply &front = m_replies.front();
    const std::uint64_t run = std::min<std::uint64_t>(front.left, front.runBytes);
    return endOfByte(m_sent + run - 1);
}

void BytePacer::clear()
{
    m_pending = 0;
    m_replies.clear();
}

BytePacer::Clock::time_point BytePacer::lineFree() const
{
    return m_sent == 0 ? m_base : endOfByte(m_sent - 1);
}

BytePacer::Clock::time_point BytePacer::endOfByte(std::uint64_t index) const
{
    const Wide bits = (Wide(index) + 1) * kBitsPerChar;
    const Wide nanos = bits * kNanosPerSecond / static_cast<unsigned>(m_baud);
    // Past the clock's last representable instant the byte is simply never due.
    const auto room = Clock::time_point::max() - m_base;
    if (nanos > static_cast<Wide>(std::chrono::duration_cast<std::chrono::nanoseconds>(room).count()))
        return Clock::time_point::max();
    return m_base + std::chrono::nanoseconds(static_cast<std::int64_t>(nanos));
}

std::uint64_t BytePacer::bytesDueBy(Clock::time_point now) const
{
    if (now < m_base)
        return 0;
    // Byte i is due once floor((i + 1) * 10^10 / baud) <= elapsed, that is once
    // (i + 1) * 10^10 < (elapsed + 1) * baud.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_base).count();
    const Wide limit = (Wide(static_cast<std::uint64_t>(elapsed)) + 1) * static_cast<unsigned>(m_baud);
    const Wide due = (limit - 1) / (kBitsPerChar * kNanosPerSecond);
    return due > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max()
                                                           : static_cast<std::uint64_t>(due);
}
