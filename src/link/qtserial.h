#pragma once

#include "core/unit/halvoserial.h"

#include <QSerialPort>

namespace tracory {

// The serial control on QSerialPort. Exchanges block on the calling thread:
// a send waits until its bytes are written, a read waits for ReadCount bytes
// against one deadline. No slot is connected to readyRead, which would take
// the bytes from under the read.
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

    // Port n stands for the given device from now on, whatever the folder
    // holds: a device named on a command line needs no link in the folder.
    void mapPort(int portNumber, const QString &device);

private:
    // A read or resource error means the device is gone: close at once, so
    // that the port does not flood errors, and remember why.
    bool checkGone();

    QString m_folder;
    PortDevices m_named;
    QSerialPort m_port;
    QString m_device; // the path the port was opened by
    MaybeFailure m_linkFailure;
};

} // namespace tracory
