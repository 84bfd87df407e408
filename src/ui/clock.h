#pragma once

#include <QDateTime>

// The date and the time of day, behind an interface so that names and lines
// made from them can be tested.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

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
