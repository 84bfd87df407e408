// SPDX-License-Identifier: GPL-3.0-or-later
#include "serialline.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Drives a terminal device as a raw serial port, with reads limited by a deadline. The constructor
// opens and configures the port, leaving the descriptor at -1 on failure, and send, read and ask
// then work on that descriptor. The descriptor is non-blocking, so waiting happens in poll.
// m_hungUp is shared state: once send or read finds the line gone, read returns without waiting.
speed_t speedCode(int baud)
{
    switch (baud) {
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

} // namespace

SerialLine::SerialLine(const std::string &path, int baud)
{
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    termios tio {};
    if (tcgetattr(m_fd, &tio) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Raw mode stops the terminal from echoing, buffering by line or translating CR and LF, so
    // that binary bytes pass unchanged.
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&tio, speedCode(baud));
    cfsetospeed(&tio, speedCode(baud));
    tcsetattr(m_fd, TCSANOW, &tio);
    // Drops input that arrived before the port was set up, which would otherwise be taken for a
    // reply.
    tcflush(m_fd, TCIFLUSH);
}

SerialLine::~SerialLine()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SerialLine::send(const std::vector<std::uint8_t> &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A full output queue or an interrupted call is no failure: wait up to 100 ms for
            // room, then retry from the first unsent byte.
            if (errno == EAGAIN || errno == EINTR) {
                pollfd fd { m_fd, POLLOUT, 0 };
                poll(&fd, 1, 100);
                continue;
            }
            m_hungUp = errno == EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<std::uint8_t> SerialLine::read(std::size_t count, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    std::vector<std::uint8_t> out;
    while (out.size() < count && !m_hungUp) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd fd { m_fd, POLLIN, 0 };
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        std::uint8_t buffer[512];
        // Never takes more than was asked for, so later bytes stay queued for the next call. For a
        // count of 600, the first read takes at most 512 bytes; if it gets them all, the next
        // takes at most 88.
        const std::size_t want = std::min(sizeof buffer, count - out.size());
        const ssize_t n = ::read(m_fd, buffer, want);
        if (n > 0)
            out.insert(out.end(), buffer, buffer + n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            m_hungUp = true;
    }
    return out;
}

std::vector<std::uint8_t> SerialLine::ask(std::uint8_t byte, std::size_t count,
                                          std::chrono::milliseconds limit)
{
    // A failed send gives the same empty result as a reply that never came; hungUp() can tell a
    // closed line apart.
    if (!send({ byte }))
        return {};
    return read(count, limit);
}
