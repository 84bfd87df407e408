// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/unit/unitspeeds.h" // any other speed leaves the line speed as it was

#include <QByteArray>
#include <QMap>
#include <QString>

#include <chrono>

namespace tracory {

// Told while a read waits for its bytes, between the short waits it is cut
// into and at its end, so that whoever reads can keep other work alive
// meanwhile (a window repainting). It runs in the middle of an exchange: it
// must not use the serial control itself.
class LineWaiter
{
public:
    virtual ~LineWaiter() = default;
    virtual void waiting() = 0;
};

// The serial control that all traffic with the unit goes through. Settings
// are plain fields that stay in force until set again; the operations act on
// the port. Reads block against one deadline on the calling thread.
class HalvoSerial
{
public:
    virtual ~HalvoSerial() = default;

    // One ReadTimeLimit unit.
    static constexpr int kTimeUnitMs = 100;

    int PortNumber = 1;       // 1 = Com1, 2 = Com2
    double LineSpeed = 9600;  // baud
    int DataBits = 8;
    int ReadCount = 1;        // a read returns at most this many bytes
    int ReadTimeLimit = 10;   // units a read waits at most

    // Opens (true) or closes (false) the port named by PortNumber. Opening
    // fails with a description naming the port and its device.
    virtual MaybeFailure setPortOpen(bool open) = 0;
    virtual bool isPortOpen() const = 0;

    // Later reads return no byte received before this.
    virtual void ClearInput() = 0;
    // The bytes go out in order.
    virtual void SendText(const QByteArray &bytes) = 0;
    // The received bytes (zero bytes kept) once ReadCount have come or the
    // time limit has passed: fewer, or none, when the limit ran out.
    virtual QByteArray ReadText() = 0;

    // Set once the port has failed under the program (the device went away):
    // the port is closed then, and every later send and read does nothing.
    virtual MaybeFailure linkFailure() const = 0;

    // The device a port number stands for, for messages.
    virtual QString deviceOf(int portNumber) const = 0;

    // Told while reads wait, until set to none again.
    void setWaiter(LineWaiter *waiter) { m_waiter = waiter; }
    LineWaiter *waiter() const { return m_waiter; }

    // How long the line takes to carry this many characters at LineSpeed: a
    // start bit, DataBits and a stop bit each.
    std::chrono::nanoseconds lineTime(qint64 characters) const;

private:
    LineWaiter *m_waiter = nullptr;
};

// Devices named for ports by the user (tracory --com2 DEVICE), by port number.
using PortDevices = QMap<int, QString>;

// The device behind port n: the device named for it, else a file or link
// named COMn in the given folder (by its absolute path), else the platform's
// n-th serial port. On Windows, where no file can be named COMn, it is the
// named device, else the port COMn itself ("\\.\COMn", which reaches COM10
// and above too).
QString portDevicePath(int portNumber, const QString &folder, const PortDevices &named = {});

// A device the user named (--com2 DEVICE, --port DEVICE) as the serial port
// is given it: a path, taken from baseFolder when relative, since a bare name
// would be looked for under /dev. On Windows a port's own name ("COM12",
// "com3", "\\.\COM12") is that port ("\\.\COM12"), never a file.
QString namedDevicePath(const QString &device, const QString &baseFolder);

// "Com2", as the user knows the port.
QString portName(int portNumber);

// The port failed under the program (a hang-up, an adapter pulled out).
// deviceError is what the device itself said, empty when it said nothing.
Failure linkLostFailure(int portNumber, const QString &device, const QString &deviceError);

} // namespace tracory
