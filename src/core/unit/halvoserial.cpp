#include "core/unit/halvoserial.h"

#include <QDir>
#include <QFileInfo>

namespace tracory {

QString portDevicePath(int portNumber, const QString &folder, const PortDevices &named)
{
    // Named on the command line: the user's word outranks whatever the folder holds.
    if (const QString device = named.value(portNumber); !device.isEmpty())
        return device;
    const QString name = QStringLiteral("COM%1").arg(portNumber);
    const QFileInfo inFolder(QDir(folder).filePath(name));
    // A link counts even when its target is gone: opening it then fails with
    // a message naming it, rather than silently trying another device.
    if (inFolder.exists() || inFolder.isSymLink())
        return inFolder.absoluteFilePath();
#ifdef Q_OS_WIN
    return name;
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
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
