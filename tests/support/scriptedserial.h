// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/unit/halvoserial.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace tracory {

// A serial control for protocol tests: each byte sent is handed to a script
// that says what the "unit" answers; replies wait in an input queue until
// read. Reads never wait: what the queue lacks has timed out. Each read
// tells the waiter once, as a real one does while its reply comes.
class ScriptedSerial final : public HalvoSerial
{
public:
    using Script = std::function<QByteArray(char sent)>;
    explicit ScriptedSerial(Script script = {}) : m_script(std::move(script)) {}
    void setScript(Script script) { m_script = std::move(script); }

    MaybeFailure setPortOpen(bool open) override;
    bool isPortOpen() const override { return m_open; }
    void ClearInput() override;
    void SendText(const QByteArray &bytes) override;
    QByteArray ReadText() override;
    MaybeFailure linkFailure() const override { return m_linkFailure; }
    QString deviceOf(int portNumber) const override { return QStringLiteral("/dev/scripted%1").arg(portNumber); }

    // Everything sent, in order, and a log of the operations ("open", "clear",
    // "send X", "read N").
    QByteArray sent;
    QStringList log;

    // Opening fails with this, when set.
    MaybeFailure openFailure;
    // The device goes away once this many bytes have been sent (-1: never).
    int failAfterSends = -1;

private:
    Script m_script;
    QByteArray m_input;
    bool m_open = false;
    MaybeFailure m_linkFailure;
};

// A unit that answers as the real one does: echoes the configuration, "R"
// to "G", and blocks of samples counting up from the block's number to "B".
ScriptedSerial::Script wellBehavedUnit();
// A unit that echoes every byte, as it does the speed change.
ScriptedSerial::Script echoingUnit();
QByteArray blockOfUnit(int blockNumber);

} // namespace tracory
