// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/halvoserial.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tracory {

#ifdef Q_OS_WIN
namespace {

// Windows' name for port n that holds for every n: "COM1" to "COM9" are also
// legacy device names that work as file names, COM10 and above are not.
QString windowsPort(int portNumber)
{
    return QStringLiteral("\\\\.\\COM%1").arg(portNumber);
}

} // namespace
#endif

QString portDevicePath(int portNumber, const QString &folder, const PortDevices &named)
{
    // Named on the command line: the user's word outranks whatever the folder holds.
    if (const QString device = named.value(portNumber); !device.isEmpty())
        return device;
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return windowsPort(portNumber);
#else
    const QString name = QStringLiteral("COM%1").arg(portNumber);
    const QFileInfo inFolder(QDir(folder).filePath(name));
    // A link counts even when its target is gone: opening it then fails with
    // a message naming it, rather than silently trying another device.
    if (inFolder.exists() || inFolder.isSymLink())
        return inFolder.absoluteFilePath();
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

QString namedDevicePath(const QString &device, const QString &baseFolder)
{
#ifdef Q_OS_WIN
    static const QRegularExpression kPortName(QStringLiteral("^(?:\\\\\\\\\\.\\\\|//\\./)?COM([1-9][0-9]*)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch port = kPortName.match(device); port.hasMatch())
        return windowsPort(port.captured(1).toInt());
#endif
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(device));
}

std::chrono::nanoseconds HalvoSerial::lineTime(qint64 characters) const
{
    if (LineSpeed <= 0)
        return std::chrono::nanoseconds::zero();
    const double bits = double(characters) * (DataBits + 2);
    return std::chrono::nanoseconds(qint64(bits * 1e9 / LineSpeed));
}

QString portName(int portNumber)
{
    return QStringLiteral("Com%1").arg(portNumber);
}

Failure linkLostFailure(int portNumber, const QString &device, const QString &deviceError)
{
    QString description = QStringLiteral("The link to the unit on %1 (%2) was lost").arg(portName(portNumber), device);
    if (!deviceError.isEmpty())
        description += QStringLiteral(": ") + deviceError;
    return {FailureNumber::kLinkLost, description};
}

} // namespace tracory
