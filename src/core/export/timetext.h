#pragma once

#include <cstdint>
#include <string>

namespace tracory {

// The time of a sample, in seconds, as text: sample g (counted from 0 over
// the whole recording, the records following one another) lies at g / rate.
// When the rate divides a power of ten (200000 Hz, 40000 Hz and any rate
// of the form 2^a 5^b) the time is written exactly, with as many decimals
// as one sample step needs, by integer arithmetic; otherwise in the shortest
// form that reads back as the same double.
class TimeText
{
public:
    explicit TimeText(std::int64_t rateHz);

    // Appends the text of sample g's time to out.
    void append(std::string &out, std::uint64_t g) const;
    std::string of(std::uint64_t g) const;

    // Decimals of the exact form, -1 when the shortest form is used.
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
};

// The time axis of a VCD file: the coarsest timescale ("1 us", "100 ms")
// in which every sample falls on a whole tick, and the tick of each sample.
// A rate that divides no power of ten up to 10^15 gets "1 ps" and ticks
// rounded to the nearest.
class VcdTime
{
public:
    explicit VcdTime(std::int64_t rateHz);

    std::string timescale() const;
    std::uint64_t tickOf(std::uint64_t g) const;

private:
    std::int64_t m_rate;
    int m_exponent = 0;                // the timescale is 10^-m_exponent s
    std::uint64_t m_ticksPerSample = 0; // 0: rounded ticks
};

} // namespace tracory
