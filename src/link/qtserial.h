// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/unit/halvoserial.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>

#include <chrono>
#include <optional>

namespace tracory {

// The serial control on QSerialPort. Exchanges block on the calling thread:
// a send waits until its bytes are written, a read waits for ReadCount bytes
// against one deadline. No slot is connected to readyRead, which would take
// the bytes from under the read. A read sleeps through the line time of the
// bytes it still needs rather than waking for each one as it comes.
class QtSerial final : public HalvoSerial
{
public:
    // folder: where COM1 and COM2 links are looked for (the current folder);
    // named: devices given for ports, which go before the links.
    explicit QtSerial(QString folder, PortDevices named = {});
    ~QtSerial() override;

    MaybeFailure setPortOpen(bool open) override;
    bool isPortOpen() const override { return m_port.isOpen(); }
    void ClearInput() override;
    void SendText(const QByteArray &bytes) override;
    QByteArray ReadText() override;
    MaybeFailure linkFailure() const override { return m_linkFailure; }
    QString deviceOf(int portNumber) const override;

    // The rounds of the last read: each round waits once, asleep through the
    // line time or waiting for bytes as they come. How a read waits, told
    // without timing it: a reader that woke for every byte would show it here.
    int waitsOfLastRead() const { return m_waitsOfLastRead; }
    // The bytes that have come and wait to be read, without waiting for more
    // (they are taken into the port's own buffer; ClearInput drops them).
    qint64 bytesWaiting();

    // Port n stands for the given device from now on, whatever the folder
    // holds: a device named on a command line needs no link in the folder.
    void mapPort(int portNumber, const QString &device);

private:
    // A read or resource error means the device is gone: close at once, so
    // that the port does not flood errors, and remember why.
    bool checkGone();
    // Waits up to waitMs for bytes to come, and takes them into the port's
    // buffer; false when the device went away.
    bool lookForBytes(int waitMs);
    // Sleeps until about that time from now.
    void sleepFor(std::chrono::nanoseconds time);
    // What a whole reply showed of the line: whether it kept its pace, and
    // how late it ended when that was seen.
    void learnPace(bool ahead, std::optional<std::chrono::nanoseconds> lateness);
    // How many characters the line carries in that time.
    qint64 charactersIn(std::chrono::nanoseconds time) const;
    // The waiter, unless it was told less than that time ago; then whether
    // the port failed under it.
    bool tellWaiter(std::chrono::milliseconds notSoonerThan);

    QString m_folder;
    PortDevices m_named;
    QSerialPort m_port;
    QString m_device; // the path the port was opened by, as it was named
    MaybeFailure m_linkFailure;
    bool m_lineKeepsPace = false; // the last long reply came no sooner than its line time
    // How late after their line time from the request replies end.
    std::chrono::nanoseconds m_replyLateness{0};
    // How long after their time sleeps end.
    std::chrono::nanoseconds m_sleepOverrun{0};
    QElapsedTimer m_sinceToldWaiter;
    int m_waitsOfLastRead = 0;
};

} // namespace tracory
