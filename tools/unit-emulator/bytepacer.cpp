#include "bytepacer.h"

namespace {

constexpr std::int64_t kBitsPerChar = 10;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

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
}

std::size_t BytePacer::release(Clock::time_point now)
{
    if (!m_enabled) {
        const std::size_t all = m_pending;
        m_pending = 0;
        return all;
    }
    std::size_t count = 0;
    while (m_pending > 0 && endOfByte(m_sent) <= now) {
        ++m_sent;
        --m_pending;
        ++count;
    }
    return count;
}

std::optional<BytePacer::Clock::time_point> BytePacer::nextRelease() const
{
    if (m_pending == 0)
        return std::nullopt;
    if (!m_enabled)
        return Clock::time_point {};
    return endOfByte(m_sent);
}

void BytePacer::clear()
{
    m_pending = 0;
}

BytePacer::Clock::time_point BytePacer::lineFree() const
{
    return m_sent == 0 ? m_base : endOfByte(m_sent - 1);
}

BytePacer::Clock::time_point BytePacer::endOfByte(std::uint64_t index) const
{
    const auto nanos = static_cast<std::int64_t>(index + 1) * kBitsPerChar * kNanosPerSecond / m_baud;
    return m_base + std::chrono::nanoseconds(nanos);
}
