// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedunit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kBlockSamples = 256;
constexpr int kBlocks = 16;
// These follow an 'S' and are echoed one by one.
constexpr int kConfigurationBytes = 6; // the register byte, four pots, the mode
// A block spread over its time goes out in this many pieces.
constexpr int kPieces = 10;

} // namespace

// Opens a pseudo-terminal, links its slave side as COM2 and starts the thread last, when all it
// uses is ready. On failure `m_master` is -1 and there is neither link nor thread.
ScriptedUnit::ScriptedUnit(const QString &folder, Script script) : m_script(std::move(script))
{
    // Non-blocking, so that a full buffer makes a write return and `send` can notice a stop.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    // Held open for the unit's whole life, so that the tool closing the port is no hang-up,
    // and set raw, as a serial line carries bytes.
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    // A terminal's default mode would echo input and translate line ends, and the blocks hold
    // every byte value.
    termios raw = {};
    if (m_slave < 0 || ::tcgetattr(m_slave, &raw) != 0) {
        ::close(m_master);
        // Marks the descriptor as closed, so the destructor does not close it again; a slave that
        // did open is closed there.
        m_master = -1;
        return;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    m_link = QDir(folder).filePath(QStringLiteral("COM2"));
    QFile::link(m_slavePath, m_link);
    m_thread = std::thread([this] { run(); });
}

ScriptedUnit::~ScriptedUnit()
{
    // The thread uses both descriptors, so it is stopped and joined before they are closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (!m_link.isEmpty())
        QFile::remove(m_link);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

int ScriptedUnit::blocksSent(int capture) const
{
    // The count is written by the unit's thread and read by the test's, hence the lock.
    const std::lock_guard lock(m_mutex);
    const auto found = m_blocksSent.find(capture);
    return found == m_blocksSent.end() ? 0 : found->second;
}

QByteArray ScriptedUnit::block(int capture, int block)
{
    QByteArray bytes(kBlockSamples, '\0');
    // Capture 1, block 2 starts at 37 + 22 = 59 and rises by one a sample, wrapping after 255, so
    // a lost or swapped block shows.
    for (int i = 0; i < kBlockSamples; ++i)
        bytes[i] = char((capture * 37 + block * 11 + i) & 0xFF);
    return bytes + "\r\n";
}

QByteArray ScriptedUnit::record(int capture)
{
    QByteArray samples;
    // Each block loses its own CR LF, and a single one closes the record: 16 * 256 + 2 = 4098
    // bytes.
    for (int b = 0; b < kBlocks; ++b)
        samples += block(capture, b).first(kBlockSamples);
    return samples + "\r\n";
}

void ScriptedUnit::run()
{
    if (m_script.busyAfterOpen >= 0)
        keepBusy();
    while (!m_stop) {
        pollfd input{m_master, POLLIN, 0};
        // The short timeout bounds how long a stop goes unnoticed.
        if (::poll(&input, 1, 20) <= 0 || !(input.revents & POLLIN))
            continue;
        char bytes[256];
        const ssize_t got = ::read(m_master, bytes, sizeof bytes);
        for (ssize_t i = 0; i < got; ++i)
            answer(bytes[i]);
    }
}

void ScriptedUnit::keepBusy()
{
    // Stays -1 until the tool has the port open, then counts down. A `busyAfterOpen` of 3 means
    // three more bytes after the one that found it open. Commands arriving meanwhile wait unread
    // until this ends.
    int after = -1; // bytes still to go once the tool holds the port
    while (!m_stop && after != 0) {
        send("W");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (after < 0 && toolHoldsPort()) {
            m_busyWhileOpen = true;
            after = m_script.busyAfterOpen;
        } else if (after > 0) {
            --after;
        }
    }
}

bool ScriptedUnit::toolHoldsPort() const
{
    const pid_t tool = m_tool;
    if (tool <= 0)
        return false;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(tool));
    // The System flag is needed because the port is a device, which a plain listing leaves out.
    // Only the tool's own descriptors are searched, so the slave held open here does not count.
    for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (descriptor.symLinkTarget() == m_slavePath)
            return true;
    }
    return false;
}

void ScriptedUnit::answer(char byte)
{
    // Comes before the commands: a pot byte of 66 is also 'B' and must be echoed, not answered
    // with a block.
    if (m_configurationLeft > 0) {
        --m_configurationLeft;
        send(QByteArray(1, byte));
        return;
    }
    switch (byte) {
    case 'S':
        m_configurationLeft = kConfigurationBytes;
        send("S");
        break;
    case 'G':
        // A new capture starts at block 0, even if the previous one was not fetched to its end.
        ++m_capture;
        m_block = 0;
        send("R");
        break;
    case 'B':
        sendBlock();
        break;
    default:
        break;
    }
}

void ScriptedUnit::sendBlock()
{
    // After the sixteenth block a 'B' gets no answer until the next 'G'.
    if (m_block >= kBlocks)
        return;
    const int capture = m_capture;
    const int number = m_block++;
    // The script's hook runs on the unit's thread, so the block waits until it returns.
    if (m_script.beforeBlock)
        m_script.beforeBlock(capture, number);
    const QByteArray bytes = block(capture, number);
    const int ms = m_script.blockMs ? m_script.blockMs(capture, number) : 0;
    if (ms <= 0) {
        send(bytes);
    } else {
        // Rounded up so that ten pieces suffice: 258 bytes go as nine pieces of 26 and one of 24.
        const qsizetype piece = (bytes.size() + kPieces - 1) / kPieces;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms / kPieces));
            send(bytes.mid(at, piece));
        }
    }
    // Counted only after sending, and locked only now, so a reader never waits for a slow block.
    const std::lock_guard lock(m_mutex);
    ++m_blocksSent[capture];
}

void ScriptedUnit::send(const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size() && !m_stop) {
        // A write may take only part of the bytes, so the rest is offered again. A full buffer or
        // an interrupted call is retried; another error drops the remainder.
        const ssize_t put = ::write(m_master, bytes.constData() + at, size_t(bytes.size() - at));
        if (put > 0) {
            at += put;
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd output{m_master, POLLOUT, 0};
        ::poll(&output, 1, 20);
    }
}
