// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptylink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

struct SpeedEntry
{
    speed_t code;
    int baud;
};

constexpr SpeedEntry kSpeeds[] = {
    { B1200, 1200 },   { B2400, 2400 },   { B4800, 4800 },     { B9600, 9600 },
    { B19200, 19200 }, { B38400, 38400 }, { B57600, 57600 },   { B115200, 115200 },
    { B230400, 230400 },
};

// 0 stands for a speed outside the table, and lineBaud() passes it on.
int baudOf(speed_t code)
{
    for (const SpeedEntry &entry : kSpeeds) {
        if (entry.code == code)
            return entry.baud;
    }
    return 0;
}

// A speed outside the table falls back to 9600 instead of failing.
speed_t codeOf(int baud)
{
    for (const SpeedEntry &entry : kSpeeds) {
        if (entry.baud == baud)
            return entry.code;
    }
    return B9600;
}

// Reads errno, so callers use it before any clean-up such as close() or unlink() can overwrite it.
std::string systemError(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// Turns off whatever would alter, swallow or act on a byte, since the protocol carries binary
// samples. The changes gather in tio and reach the terminal together in tcsetattr().
bool makeRaw(int fd, int baud, std::string *error)
{
    termios tio {};
    if (tcgetattr(fd, &tio) != 0) {
        *error = systemError("cannot read the terminal settings");
        return false;
    }
    // With these left on, a sample equal to CR could arrive as LF, and XON or XOFF bytes would be
    // taken as flow control.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    // A blocking read returns as soon as one byte is there, with no timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, codeOf(baud));
    cfsetospeed(&tio, codeOf(baud));
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        *error = systemError("cannot set the terminal to raw mode");
        return false;
    }
    return true;
}

} // namespace

PtyLink::PtyLink(std::string linkPath)
    : m_linkPath(std::move(linkPath))
{
}

PtyLink::~PtyLink()
{
    close();
}

// The order matters: the slave can be opened only after grantpt() and unlockpt(), and it is made
// raw before the link shows it to a front end.
bool PtyLink::open(int baud, std::string *error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        *error = systemError("cannot open a pseudo-terminal");
        return false;
    }
    const char *name = nullptr;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || !(name = ptsname(m_master))) {
        *error = systemError("cannot unlock the pseudo-terminal");
        close();
        return false;
    }
    // Copied at once, because ptsname() may return a static buffer that a later call overwrites.
    m_slavePath = name;
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = systemError("cannot open " + m_slavePath);
        close();
        return false;
    }
    if (!makeRaw(m_slave, baud, error) || !placeLink(error)) {
        close();
        return false;
    }
    return true;
}

// Can be called twice or after a half-finished open(): descriptors of -1 are skipped, and m_linked
// guards the link.
void PtyLink::close()
{
    // The link goes while the terminal is still open. Once closed, its path could be given to
    // another emulator, whose link would then pass for ours.
    removeLink();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = -1;
    m_master = -1;
}

// Terminal settings belong to the terminal, not to a descriptor, so our own slave descriptor shows
// what the front end has set.
int PtyLink::lineBaud() const
{
    termios tio {};
    if (m_slave < 0 || tcgetattr(m_slave, &tio) != 0)
        return 0;
    const speed_t out = cfgetospeed(&tio);
    const speed_t in = cfgetispeed(&tio);
    // An input speed of 0 means "same as the output speed".
    if (in != 0 && in != out)
        return 0;
    return baudOf(out);
}

std::size_t PtyLink::unreadBytes() const
{
    int count = 0;
    if (m_slave < 0 || ioctl(m_slave, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<std::size_t>(count);
}

void PtyLink::releaseExclusiveUse() const
{
    if (m_slave >= 0)
        ioctl(m_slave, TIOCNXCL);
}

bool PtyLink::placeLink(std::string *error)
{
    // Built beside the final name and renamed over it, so a front end looking for the port
    // never sees a half-made link, and a stale link from an earlier run is simply replaced.
    const std::string temporary = m_linkPath + ".tmp" + std::to_string(getpid());
    // Clears a leftover from an earlier process with the same id, which would make symlink() fail.
    unlink(temporary.c_str());
    if (symlink(m_slavePath.c_str(), temporary.c_str()) != 0) {
        *error = systemError("cannot create " + temporary);
        return false;
    }
    if (rename(temporary.c_str(), m_linkPath.c_str()) != 0) {
        *error = systemError("cannot rename " + temporary + " to " + m_linkPath);
        unlink(temporary.c_str());
        return false;
    }
    // Set only after the rename, so a failed open() never removes a link it did not place.
    m_linked = true;
    return true;
}

void PtyLink::removeLink()
{
    if (!m_linked)
        return;
    m_linked = false;
    // Another emulator may have put its own link in our place since; leave that one alone.
    char target[4096];
    // readlink() adds no terminator; one byte is kept back for it.
    const ssize_t length = readlink(m_linkPath.c_str(), target, sizeof target - 1);
    if (length < 0)
        return;
    target[length] = '\0';
    if (m_slavePath == target)
        unlink(m_linkPath.c_str());
}
