// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/capturelink.h"

#include "core/unit/halvoserial.h"
#include "windows/main/capturecontrol.h"

namespace tracory {

CaptureLink::CaptureLink(CaptureControl &capture, const HalvoSerial &serial) : m_capture(capture), m_serial(serial) {}

MaybeFailure CaptureLink::openPort()
{
    return m_capture.OpenPort();
}

void CaptureLink::closePort()
{
    m_capture.ClosePort();
}

void CaptureLink::sendConfiguration()
{
    m_capture.SendData2();
}

int CaptureLink::heldPort() const
{
    // The capture opened the line on the port it holds; ComPort may have
    // been changed in the tool box since.
    return m_capture.isCapturing() ? m_serial.PortNumber : 0;
}

} // namespace tracory
