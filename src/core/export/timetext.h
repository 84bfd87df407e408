// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace tracory {

// The time of a sample, in seconds, as text: sample g (counted from 0 over
// the whole recording, the records following one another) lies at g / rate.
// When the rate divides a power of ten (200000 Hz, 40000 Hz and any rate
// of the form 2^a 5^b) the time is written exactly, with as many decimals
// as one sample step needs, by integer arithmetic; otherwise rounded to as
// many decimals as the rate has digits (123457 Hz: six), no finer than the
// rate gives, and still one time for each sample.
class TimeText
{
public:
    explicit TimeText(std::int64_t rateHz);

    // Appends the text of sample g's time to out.
    void append(std::string &out, std::uint64_t g) const;
    std::string of(std::uint64_t g) const;

    // Decimals of the exact form, -1 when the times are rounded.
    int decimals() const { return m_decimals; }

    // The most characters one time takes.
    static constexpr int kMostChars = 48;

    // Writes the times of samples g, g + 1, ... one after the other, without
    // a division for each: the writer of a row a sample calls put() once a row.
    class Cursor
    {
    public:
        Cursor(const TimeText &text, std::uint64_t g);
        // Writes the time of the sample in hand at out, moves on to the next
        // sample, and returns the end of what it wrote.
        char *put(char *out);

    private:
        const TimeText &m_text;
        std::uint64_t m_g;
        std::uint64_t m_seconds;   // the whole seconds of the sample in hand
        std::uint64_t m_remainder; // and the samples past them
    };

private:
    std::int64_t m_rate;
    int m_decimals = -1;
    std::uint64_t m_fractionScale = 0; // 10^decimals / rate
    int m_roundedDecimals = 0;         // of the rounded form
};

// A tick of a VCD file's time axis. A recording of 2^63 bytes at the finest
// timescale counts some 2^112 ticks, more than 64 bits hold: the ticks are
// counted in 128.
__extension__ typedef unsigned __int128 VcdTick;

// The time axis of a VCD file: the coarsest timescale ("1 us", "100 ms")
// in which every sample falls on a whole tick, and the tick of each sample.
// A rate that divides no power of ten up to 10^15 gets ticks rounded to the
// nearest "1 ps", or "1 fs" above 10^12 Hz, where picoseconds lie closer
// together than the samples.
class VcdTime
{
public:
    // The highest rate at which every sample has a tick of its own: one a
    // femtosecond, the finest timescale VCD has.
    static constexpr std::int64_t kMostRateHz = 1'000'000'000'000'000;
    // The most digits a tick takes.
    static constexpr int kMostTickDigits = 39;

    // A rate from 1 Hz up to kMostRateHz.
    explicit VcdTime(std::int64_t rateHz);

    std::string timescale() const;
    VcdTick tickOf(std::uint64_t g) const;

    // Writes the tick in decimal at out and returns the end of it.
    static char *putTick(char *out, VcdTick tick);

private:
    std::int64_t m_rate;
    int m_exponent = 0;                 // the timescale is 10^-m_exponent s
    std::uint64_t m_ticksPerSample = 0; // 0: rounded ticks
};

} // namespace tracory
