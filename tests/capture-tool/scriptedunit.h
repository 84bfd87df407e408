// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <sys/types.h>

// A unit played by the test itself on a pseudo-terminal, for what has to happen at a chosen
// step of the exchange rather than at a chosen time: it answers as the unit does (each
// configuration byte echoed, "R" to "G", a block to each "B", sixteen to a capture), and the
// script says how fast each block goes out, what the test does just before one goes, and
// whether the line is still busy when the tool opens the port.
class ScriptedUnit
{
public:
    struct Script
    {
        // The line is busy with bytes of an earlier exchange ('W', one a millisecond) from the
        // start until the tool holds the port open, and for this many bytes after that; -1: the
        // line is quiet.
        int busyAfterOpen = -1;
        // How long block `block` (from 0) of capture `capture` (from 0) takes to go out, in
        // milliseconds; none: at once.
        std::function<int(int capture, int block)> blockMs;
        // Run on the unit's own thread just before that block goes out.
        std::function<void(int capture, int block)> beforeBlock;
    };

    // Links COM2 in the folder to the terminal and starts answering.
    ScriptedUnit(const QString &folder, Script script);
    ~ScriptedUnit();
    ScriptedUnit(const ScriptedUnit &) = delete;
    ScriptedUnit &operator=(const ScriptedUnit &) = delete;

    bool isReady() const { return m_master >= 0; }
    // The process whose opening of the port the busy line waits for.
    void setTool(pid_t pid) { m_tool = pid; }
    // The blocks of that capture that went out.
    int blocksSent(int capture) const;
    // Whether the tool was seen holding the port while the line was busy.
    bool busyWhileOpen() const { return m_busyWhileOpen; }

    // Block `block` of capture `capture`: 256 samples and CR LF.
    static QByteArray block(int capture, int block);
    // The record a recording holds of that capture: its sixteen blocks' samples and CR LF.
    static QByteArray record(int capture);

private:
    void run();
    void keepBusy();
    bool toolHoldsPort() const;
    void answer(char byte);
    void send(const QByteArray &bytes);
    void sendBlock();

    Script m_script;
    QString m_link;
    QString m_slavePath;
    int m_master = -1;
    int m_slave = -1;
    std::atomic<pid_t> m_tool{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busyWhileOpen{false};
    // The exchange as the unit follows it.
    int m_configurationLeft = 0;
    int m_capture = -1;
    int m_block = 0;
    mutable std::mutex m_mutex;
    std::map<int, int> m_blocksSent;
    std::thread m_thread;
};
