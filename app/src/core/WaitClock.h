#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

// The time the client's waits are measured in (the start-up floor, picture retries, the position time
// limit): the steady clock and real timers in the app, a clock moved by hand in tests, so that a wait of
// seconds is checked without taking them.
class WaitClock
{
public:
    virtual ~WaitClock() = default;

    // Time since a fixed point of this clock; it never goes back.
    virtual std::chrono::milliseconds now() const = 0;
    // Calls `action` from the event loop once `delay` has passed, never sooner and never from inside this
    // call; not at all when `context` is destroyed first.
    virtual void callAfter(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) = 0;

    // Resumes once `delay` has passed on this clock.
    QCoro::Task<> sleepFor(std::chrono::milliseconds delay);

    // The clock of the running app.
    static WaitClock& system();
};
