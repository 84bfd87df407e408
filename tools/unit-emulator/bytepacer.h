// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// Lets queued bytes out no faster than a serial line at a given speed would carry them (ten bits
// per character), each byte once its last bit would have arrived. Times are reckoned from one
// base point, not byte by byte, so rounding and late wake-ups never add up to drift, and they stay
// exact however long the line runs.
//
// Whoever sends need not wake for every byte: nextRun() names the moment a short run of bytes is
// all in, so that they go out together. A run spans at most a hundredth of its reply's line time
// and never reaches into the next reply, so each reply's last byte still leaves when it is due and
// none of its bytes leaves later than that hundredth.
class BytePacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit BytePacer(bool enabled = true);

    void setBaud(int baud);
    void add(std::size_t count, Clock::time_point now);
    std::size_t release(Clock::time_point now);
    std::optional<Clock::time_point> nextRelease() const;
    // When the next run of bytes is all due: the moment to wake to let them out together.
    std::optional<Clock::time_point> nextRun() const;
    std::size_t pending() const { return m_pending; }
    void clear();

private:
    // What is left of one reply, and how long its runs may be.
    struct Reply
    {
        std::size_t left;
        std::uint64_t runBytes;
    };

    Clock::time_point lineFree() const;
    void takeFromReplies(std::size_t count);
    Clock::time_point endOfByte(std::uint64_t index) const;
    // How many bytes from the base point have their last bit in by `now`.
    std::uint64_t bytesDueBy(Clock::time_point now) const;

    bool m_enabled;
    int m_baud = 9600;
    std::size_t m_pending = 0;
    Clock::time_point m_base {};
    std::uint64_t m_sent = 0;
    std::deque<Reply> m_replies;
};
