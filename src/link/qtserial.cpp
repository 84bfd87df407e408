#include "link/qtserial.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace tracory {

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
    const QDeadlineTimer deadline(qint64(ReadTimeLimit) * kTimeUnitMs);
    m_port.clearError();
    received += m_port.read(wanted);
    while (received.size() < wanted) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            break;
        errno = 0;
        if (!m_port.waitForReadyRead(int(remaining))) {
            if (checkGone())
                return received;
            if (m_port.error() == QSerialPort::TimeoutError)
                m_port.clearError();
        }
        received += m_port.read(wanted - received.size());
    }
    return received;
}

} // namespace tracory
