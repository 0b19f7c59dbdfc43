/*
 * Keeps the waiting call-backs in one list sorted by due time. callAfter inserts into it,
 * advance() takes alarms off its front while the clock walks forward, and pendingDelays reports
 * what is left, counted from the current time.
 */
#include "ManualClock.h"

#include <algorithm>

void ManualClock::callAfter(std::chrono::milliseconds delay, QObject* context, std::function<void()> action)
{
    // A negative delay is clamped to zero so that nothing falls due in the past: at now 100 ms, a
    // delay of -50 ms gives due 100 ms.
    const std::chrono::milliseconds due = m_now + std::max(delay, std::chrono::milliseconds::zero());
    // upper_bound finds the first alarm due strictly later, so a new alarm goes after all those
    // with the same time.
    const auto later = std::upper_bound(m_alarms.begin(), m_alarms.end(), due,
                                        [](std::chrono::milliseconds time, const Alarm& alarm) { return time < alarm.due; });
    m_alarms.insert(later, Alarm{due, context, std::move(action)});
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds end = m_now + step;
    // One at a time: a call-back may add alarms, or destroy the context of others.
    while (!m_alarms.isEmpty() && m_alarms.first().due <= end) {
        // Taking the alarm out before it runs leaves the list whole for any alarm its call-back
        // adds.
        Alarm alarm = m_alarms.takeFirst();
        // now() inside the call-back reads the alarm's own moment, not the end of the step.
        m_now = alarm.due;
        // The QPointer is null once the context is destroyed, and the call-back is then dropped
        // unrun.
        if (alarm.context)
            alarm.action();
    }
    // The clock reaches the end of the step even when no alarm was due.
    m_now = end;
}

QList<qint64> ManualClock::pendingDelays() const
{
    QList<qint64> delays;
    for (const Alarm& alarm : m_alarms) {
        if (alarm.context)
            delays.append((alarm.due - m_now).count());
    }
    return delays;
}
