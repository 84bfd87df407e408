// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/clock.h"

#include <QDateTime>

namespace tracory {

// A clock that says what it is told.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    void set(QDateTime now) { m_now = std::move(now); }
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};

} // namespace tracory
