// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedserial.h"

namespace tracory {

MaybeFailure ScriptedSerial::setPortOpen(bool open)
{
    // Logged before the outcome is known: an opening that fails leaves its "open" in the log as
    // well.
    log << (open ? QStringLiteral("open") : QStringLiteral("close"));
    if (open && openFailure)
        return openFailure;
    m_open = open;
    // Opening again brings a lost device back; closing keeps the failure for linkFailure() to
    // report.
    if (open)
        m_linkFailure.reset();
    return std::nullopt;
}

void ScriptedSerial::ClearInput()
{
    log << QStringLiteral("clear");
    m_input.clear();
}

void ScriptedSerial::SendText(const QByteArray &bytes)
{
    // Bytes for a closed or lost line vanish: they reach neither `sent`, the log nor the script.
    if (!m_open || m_linkFailure)
        return;
    for (char c : bytes) {
        // Checked before each byte, so a send can break off in the middle: with failAfterSends at
        // 2, three bytes sent in one call leave two in `sent` and lose the link on the third. A
        // test that clears `sent` starts the count again.
        if (failAfterSends >= 0 && sent.size() >= failAfterSends) {
            m_linkFailure = linkLostFailure(PortNumber, deviceOf(PortNumber), QStringLiteral("Input/output error"));
            m_open = false;
            return;
        }
        sent += c;
        log << QStringLiteral("send ") + QString::fromLatin1(QByteArray(1, c).toHex());
        if (m_script)
            m_input += m_script(c);
    }
}

QByteArray ScriptedSerial::ReadText()
{
    log << QStringLiteral("read %1").arg(ReadCount);
    if (!m_open)
        return {};
    // The reply is on its way: the waiter has its turn, as over a real line.
    if (LineWaiter *lineWaiter = waiter())
        lineWaiter->waiting();
    // Takes at most ReadCount bytes and leaves the rest for the next read; a shorter result is how
    // a timeout shows.
    const QByteArray taken = m_input.left(ReadCount);
    m_input.remove(0, taken.size());
    return taken;
}

QByteArray blockOfUnit(int blockNumber)
{
    QByteArray block;
    // The values wrap at a byte: block 3 runs 3, 4 ... 255, 0, 1, 2. With CR LF the block is 258
    // bytes long.
    for (int i = 0; i < 256; ++i)
        block += static_cast<char>((blockNumber + i) & 0xFF);
    return block + "\r\n";
}

ScriptedSerial::Script wellBehavedUnit()
{
    // The block counter lives in the lambda, so each call of wellBehavedUnit() starts a count of
    // its own, and "G" sets it back to 0.
    return [block = 0](char sent) mutable -> QByteArray {
        if (sent == 'G') {
            block = 0;
            return "R";
        }
        if (sent == 'B')
            return blockOfUnit(block++);
        return QByteArray(1, sent);
    };
}

ScriptedSerial::Script echoingUnit()
{
    return [](char sent) { return QByteArray(1, sent); };
}

} // namespace tracory
