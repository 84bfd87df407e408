#include "link/qtserial.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace tracory {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The longest single wait of a read: the waiter is told at least this often,
// and a device that goes away is seen within it.
constexpr milliseconds kLongestWait(20);
// The last part of a reply is taken as it comes rather than slept through:
// bytes reach the port a little late and in runs (a USB adapter holds them
// for a while, the system hands them on in chunks), so a read that slept to
// the very last byte's time would mostly wake just before it came.
constexpr nanoseconds kTakenAsItComes = std::chrono::microseconds(500);
// A reply that came this many characters ahead of its line time is on a
// line faster than its speed says (a unit that does not pace its bytes):
// it is taken as it comes too.
constexpr qint64 kAheadOfTheLine = 4;

int roundedUpMs(nanoseconds time)
{
    return int(std::max<qint64>(1, (time.count() + 999'999) / 1'000'000));
}

} // namespace

QtSerial::QtSerial(QString folder, PortDevices named) : m_folder(std::move(folder)), m_named(std::move(named)) {}

QtSerial::~QtSerial()
{
    if (m_port.isOpen())
        m_port.close();
}

QString QtSerial::deviceOf(int portNumber) const
{
    return portDevicePath(portNumber, m_folder, m_named);
}

void QtSerial::mapPort(int portNumber, const QString &device)
{
    // Always a path, for the reason setPortOpen gives.
    m_named.insert(portNumber, QFileInfo(device).absoluteFilePath());
}

MaybeFailure QtSerial::setPortOpen(bool open)
{
    if (!open) {
        if (m_port.isOpen())
            m_port.close();
        return std::nullopt;
    }
    if (m_port.isOpen())
        m_port.close();
    m_linkFailure.reset();

    // Always a path: a bare name would be looked for under /dev.
    const QString device = deviceOf(PortNumber);
    m_device = device;
    m_port.setPortName(device);
    m_port.setBaudRate(static_cast<qint32>(LineSpeed));
    m_port.setDataBits(DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QString reason = m_port.errorString();
        m_port.clearError();
        return Failure{FailureNumber::kDeviceUnavailable,
                       QStringLiteral("%1 (%2) cannot be opened: %3").arg(portName(PortNumber), device, reason)};
    }
    return std::nullopt;
}

bool QtSerial::checkGone()
{
    const int callErrno = errno;
    const QSerialPort::SerialPortError error = m_port.error();
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError
        && error != QSerialPort::WriteError)
        return false;
#ifdef Q_OS_UNIX
    // Qt describes the failure by errno, which a read that finds the line
    // hung up (it returns no byte) leaves as an earlier call set it ("File
    // exists"): only a code set since the port call began is the device's own.
    const QString deviceError = callErrno != 0 ? qt_error_string(callErrno) : QString();
#else
    const QString deviceError = m_port.errorString();
#endif
    m_linkFailure = linkLostFailure(PortNumber, m_device, deviceError);
    m_port.close();
    m_port.clearError();
    return true;
}

void QtSerial::ClearInput()
{
    if (!m_port.isOpen())
        return;
    // What the system holds, then whatever Qt has buffered already.
    m_port.clear(QSerialPort::Input);
    m_port.readAll();
}

void QtSerial::SendText(const QByteArray &bytes)
{
    if (!m_port.isOpen() || m_linkFailure)
        return;
    m_port.clearError();
    // Cleared before each port call, so that checkGone() can tell the
    // device's own error from one left over (see there).
    errno = 0;
    if (m_port.write(bytes) != bytes.size()) {
        checkGone();
        return;
    }
    const QDeadlineTimer deadline(qint64(ReadTimeLimit) * kTimeUnitMs);
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        errno = 0;
        if (!m_port.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))) && checkGone())
            return;
    }
}

QByteArray QtSerial::ReadText()
{
    QByteArray received;
    if (!m_port.isOpen() || m_linkFailure)
        return received;
    const qint64 wanted = std::max(1, ReadCount);
    const QDeadlineTimer deadline(qint64(ReadTimeLimit) * kTimeUnitMs, Qt::PreciseTimer);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    m_port.clearError();
    received += m_port.read(wanted);
    while (received.size() < wanted && !deadline.hasExpired()) {
        if (!waitForMore(received.size(), wanted, nanoseconds(sinceAsked.nsecsElapsed()), deadline))
            return received;
        received += m_port.read(wanted - received.size());
        if (received.size() < wanted && !tellWaiter())
            return received;
    }
    return received;
}

bool QtSerial::waitForMore(qint64 have, qint64 wanted, nanoseconds elapsed, const QDeadlineTimer &deadline)
{
    const nanoseconds left = deadline.remainingTimeAsDuration();
    const nanoseconds slice = std::min<nanoseconds>(left, kLongestWait);
    // Until the reply begins its pace is unknown; once it flows at the line's
    // pace, the rest cannot come sooner than its line time.
    const qint64 carried = LineSpeed > 0 ? elapsed.count() / std::max<qint64>(1, lineTime(1).count()) : wanted;
    const bool atLinePace = have > 0 && have <= carried + kAheadOfTheLine;
    const nanoseconds restNeeds = lineTime(wanted - have) - kTakenAsItComes;
    errno = 0;
    bool came = false;
    if (atLinePace && restNeeds > nanoseconds::zero()) {
        std::this_thread::sleep_for(std::min(restNeeds, slice));
        came = m_port.waitForReadyRead(0);
    } else {
        came = m_port.waitForReadyRead(roundedUpMs(slice));
    }
    if (came)
        return true;
    if (checkGone())
        return false;
    if (m_port.error() == QSerialPort::TimeoutError)
        m_port.clearError();
    return true;
}

bool QtSerial::tellWaiter()
{
    LineWaiter *lineWaiter = waiter();
    if (!lineWaiter)
        return true;
    // The port's own notifier may read while the waiter lets events through;
    // a failure it met is the device's.
    errno = 0;
    lineWaiter->waiting();
    return m_port.isOpen() && !checkGone();
}

} // namespace tracory
