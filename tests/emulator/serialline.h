// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The front end's end of the line, as a test drives it: a raw 8-bit port at a chosen speed,
// every read bounded by a time limit.
class SerialLine
{
public:
    SerialLine(const std::string &path, int baud);
    ~SerialLine();
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool send(const std::vector<std::uint8_t> &bytes);
    // Returns once `count` bytes have come or `limit` has passed, with what came.
    std::vector<std::uint8_t> read(std::size_t count, std::chrono::milliseconds limit);
    // Sends one byte and reads the reply of `count` bytes.
    std::vector<std::uint8_t> ask(std::uint8_t byte, std::size_t count = 1,
                                  std::chrono::milliseconds limit = std::chrono::milliseconds(1000));
    // True once the other side closed the terminal.
    bool hungUp() const { return m_hungUp; }

private:
    int m_fd = -1;
    bool m_hungUp = false;
};
