// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// A pseudo-terminal whose slave side stands in for the unit's serial port, linked into a folder
// under the port's name. The emulator keeps a slave descriptor of its own open in raw mode for
// its whole life: the line discipline then never cooks or echoes what the front end sends, the
// front end's settings stay on the line between its sessions, and its closing the port is never
// seen as a hang-up on the master.
class PtyLink
{
public:
    explicit PtyLink(std::string linkPath);
    ~PtyLink();
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;

    // Opens the terminal at `baud` and puts the link in place. On failure everything opened so
    // far is closed again and `error` says why.
    bool open(int baud, std::string *error);
    // Removes the link (if it is still ours) and closes the terminal.
    void close();

    int masterFd() const { return m_master; }
    const std::string &slavePath() const { return m_slavePath; }
    const std::string &linkPath() const { return m_linkPath; }

    // The speed the line is set to now (by the front end, or ours when it has not set one);
    // 0 when it is none of the usual speeds or the two directions differ.
    int lineBaud() const;
    // Bytes the emulator has sent that nobody has read from the port yet.
    std::size_t unreadBytes() const;
    // Lifts the exclusive use that a front end may have claimed on the port. A real port loses
    // it at its last close; this one is never closed, so a front end that died holding the port
    // would otherwise lock out every later one.
    void releaseExclusiveUse() const;

private:
    bool placeLink(std::string *error);
    void removeLink();

    std::string m_linkPath;
    std::string m_slavePath;
    int m_master = -1;
    int m_slave = -1;
    bool m_linked = false;
};
