// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/unit/unitlink.h"

#include <QStringList>

namespace tracory {

// A main line that records what is asked of it, in order.
class RecordingUnitLink final : public UnitLink
{
public:
    MaybeFailure openPort() override
    {
        calls.append(QStringLiteral("open"));
        return openFailure;
    }
    void closePort() override { calls.append(QStringLiteral("close")); }
    void sendConfiguration() override { calls.append(QStringLiteral("send")); }
    int heldPort() const override { return held; }

    QStringList calls;
    MaybeFailure openFailure; // what the next openings answer
    int held = 0;             // the port a running capture holds; 0 none
};

} // namespace tracory
