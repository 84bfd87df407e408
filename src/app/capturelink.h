// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/unit/unitlink.h"

namespace tracory {

class CaptureControl;
class HalvoSerial;

// The main line as capture control keeps it, for the tool box.
class CaptureLink final : public UnitLink
{
public:
    CaptureLink(CaptureControl &capture, const HalvoSerial &serial);

    MaybeFailure openPort() override;
    void closePort() override;
    void sendConfiguration() override;
    int heldPort() const override;

private:
    CaptureControl &m_capture;
    const HalvoSerial &m_serial;
};

} // namespace tracory
