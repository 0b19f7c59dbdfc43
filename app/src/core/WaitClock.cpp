#include "core/WaitClock.h"

#include <QTimer>

#include <coroutine>

namespace {

class SteadyWaitClock final : public WaitClock
{
public:
    std::chrono::milliseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }

    // A coarse timer may fire up to 5 % early, and these waits are promised as minimums.
    void callAfter(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override
    {
        QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(action));
    }
};

// Suspends the coroutine until the clock calls back; the callback dies with `context`, which lives in
// the waiting coroutine's frame.
struct Wake
{
    WaitClock& clock;
    std::chrono::milliseconds delay;
    QObject* context;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        clock.callAfter(delay, context, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

}   // namespace

QCoro::Task<> WaitClock::sleepFor(std::chrono::milliseconds delay)
{
    QObject lifetime;
    co_await Wake{*this, delay, &lifetime};
}

WaitClock& WaitClock::system()
{
    static SteadyWaitClock clock;
    return clock;
}
