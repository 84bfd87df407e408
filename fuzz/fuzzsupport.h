// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// A property that the input broke: the process aborts, and libFuzzer keeps the input.
#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : fuzzCheckFailed(#condition, __FILE__, __LINE__))
[[noreturn]] void fuzzCheckFailed(const char *condition, const char *file, int line);

// The file `name` in this process's own temporary folder, holding exactly `bytes`. Each fuzzing
// process (libFuzzer's jobs are processes) has its folder, removed when the process ends.
QString fileHolding(const QString &name, const QByteArray &bytes);

// The fuzz input taken field by field from the front; a field past the end reads as 0, so every
// input means something.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(data), m_size(size)
    {
    }

    std::uint8_t byte();
    std::uint16_t word(); // two bytes, low first
    // The next `count` bytes, or as many as are left.
    QByteArray bytes(std::size_t count);
    QByteArray rest() { return bytes(m_size - m_at); }
    bool atEnd() const { return m_at >= m_size; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
