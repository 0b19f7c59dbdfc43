#pragma once

#include "core/WaitClock.h"

#include <QList>
#include <QPointer>

// A clock that moves only when the test moves it, so that waits of seconds are checked without taking
// them: each call-back runs once advance() has carried the time to its moment, in the order of those
// moments, and never when its context is gone by then.
class ManualClock final : public WaitClock
{
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void callAfter(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override;

    // Moves the time forward by `step`, running each call-back that falls due on the way at its own
    // moment (those it adds included).
    void advance(std::chrono::milliseconds step);
    // The milliseconds each call-back still waits from now, soonest first, those whose context is gone
    // left out (plain numbers, so that a failed comparison prints them).
    QList<qint64> pendingDelays() const;

private:
    struct Alarm
    {
        std::chrono::milliseconds due;
        QPointer<QObject> context;
        std::function<void()> action;
    };

    std::chrono::milliseconds m_now{0};
    QList<Alarm> m_alarms;   // by due time; equal times in the order they were set
};
