// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/timetext.h"

#include <charconv>
#include <cstring>

namespace tracory {

namespace {

constexpr int kMostDecimals = 15;

std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// The least n <= kMostDecimals with rate dividing 10^n, or -1.
int decimalsFor(std::int64_t rate)
{
    if (rate <= 0)
        return -1;
    // For 200000 the first match is n = 6, as 10^6 / 200000 = 5; a rate of 3 divides no power of
    // ten and gives -1.
    for (int n = 0; n <= kMostDecimals; ++n) {
        if (powerOfTen(n) % std::uint64_t(rate) == 0)
            return n;
    }
    return -1;
}

void appendNumber(std::string &out, std::uint64_t value)
{
    // The longest 64-bit value has 20 digits, so the buffer suffices.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The decimals of a rate that divides no power of ten: as many as the rate
// has digits, which tells every sample from the next (one step is more than
// 10^-digits s) and claims no finer time than the rate gives.
int roundedDecimalsFor(std::int64_t rate)
{
    int digits = 0;
    for (std::int64_t r = rate; r > 0; r /= 10)
        ++digits;
    return digits;
}

// Sample g's time at a rate that divides no power of ten: its whole seconds,
// a point and its fraction rounded to the decimals.
char *putRounded(char *out, std::uint64_t g, std::uint64_t rate, int decimals)
{
    __extension__ typedef unsigned __int128 Wide;
    const std::uint64_t scale = powerOfTen(decimals);
    std::uint64_t seconds = g / rate;
    std::uint64_t fraction = std::uint64_t((Wide(g % rate) * scale + rate / 2) / rate);
    if (fraction == scale) {
        fraction = 0;
        ++seconds;
    }
    out = std::to_chars(out, out + 24, seconds).ptr;
    *out++ = '.';
    for (int i = decimals - 1; i >= 0; --i) {
        out[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return out + decimals;
}

} // namespace

TimeText::TimeText(std::int64_t rateHz) : m_rate(rateHz), m_decimals(decimalsFor(rateHz))
{
    if (m_decimals >= 0)
        m_fractionScale = powerOfTen(m_decimals) / std::uint64_t(m_rate);
    else
        m_roundedDecimals = roundedDecimalsFor(rateHz);
}

void TimeText::append(std::string &out, std::uint64_t g) const
{
    if (m_decimals < 0) {
        char text[kMostChars];
        out.append(text, putRounded(text, g, std::uint64_t(m_rate), m_roundedDecimals));
        return;
    }
    const std::uint64_t rate = std::uint64_t(m_rate);
    appendNumber(out, g / rate);
    if (m_decimals == 0)
        return;
    out.push_back('.');
    char fraction[kMostDecimals];
    std::uint64_t value = (g % rate) * m_fractionScale;
    for (int i = m_decimals - 1; i >= 0; --i) {
        fraction[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(fraction, std::size_t(m_decimals));
}

TimeText::Cursor::Cursor(const TimeText &text, std::uint64_t g)
    : m_text(text), m_g(g), m_seconds(g / std::uint64_t(text.m_rate)), m_remainder(g % std::uint64_t(text.m_rate))
{
}

char *TimeText::Cursor::put(char *out)
{
    const TimeText &t = m_text;
    if (t.m_decimals < 0)
        return putRounded(out, m_g++, std::uint64_t(t.m_rate), t.m_roundedDecimals);
    out = std::to_chars(out, out + 24, m_seconds).ptr;
    if (t.m_decimals > 0) {
        *out++ = '.';
        std::uint64_t value = m_remainder * t.m_fractionScale;
        for (int i = t.m_decimals - 1; i >= 0; --i) {
            out[i] = char('0' + value % 10);
            value /= 10;
        }
        out += t.m_decimals;
    }
    ++m_g;
    if (++m_remainder == std::uint64_t(t.m_rate)) {
        m_remainder = 0;
        ++m_seconds;
    }
    return out;
}

std::string TimeText::of(std::uint64_t g) const
{
    std::string text;
    append(text, g);
    return text;
}

VcdTime::VcdTime(std::int64_t rateHz) : m_rate(rateHz)
{
    const int decimals = decimalsFor(rateHz);
    if (decimals < 0) {
        m_exponent = rateHz <= 1'000'000'000'000 ? 12 : 15;
        return;
    }
    m_exponent = decimals;
    m_ticksPerSample = powerOfTen(decimals) / std::uint64_t(rateHz);
}

std::string VcdTime::timescale() const
{
    static const char *const kUnits[] = {"s", "ms", "us", "ns", "ps", "fs"};
    // Rounds up to the next unit of three decimals: exponent 6 gives "1 us", exponent 5 gives "10
    // us" and exponent 4 "100 us".
    const int unit = (m_exponent + 2) / 3;
    const int factorDigits = 3 * unit - m_exponent; // 0, 1 or 2 zeros after the 1
    return std::string("1") + std::string(std::size_t(factorDigits), '0') + " " + kUnits[unit];
}

VcdTick VcdTime::tickOf(std::uint64_t g) const
{
    // g < 2^64 and a tick count a sample < 10^15 < 2^50: no product reaches 2^128.
    if (m_ticksPerSample != 0)
        return VcdTick(g) * m_ticksPerSample;
    const VcdTick scaled = VcdTick(g) * powerOfTen(m_exponent);
    return (scaled + std::uint64_t(m_rate) / 2) / std::uint64_t(m_rate);
}

char *VcdTime::putTick(char *out, VcdTick tick)
{
    if (tick <= VcdTick(UINT64_MAX))
        return std::to_chars(out, out + 20, std::uint64_t(tick)).ptr;
    // The digits above the last nineteen first, then those nineteen in full.
    constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000ull;
    out = putTick(out, tick / kTen19);
    char low[20];
    const int digits = int(std::to_chars(low, low + sizeof low, std::uint64_t(tick % kTen19)).ptr - low);
    std::memset(out, '0', std::size_t(19 - digits));
    std::memcpy(out + 19 - digits, low, std::size_t(digits));
    return out + 19;
}

} // namespace tracory
