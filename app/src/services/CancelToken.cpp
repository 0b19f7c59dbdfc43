#include "services/CancelToken.h"

#include <QTimer>

#include <coroutine>

namespace {

// Suspends the coroutine until the time has passed or the token is cancelled, whichever comes first.
// Both wake-ups die with `context`, which lives in the waiting coroutine's frame, so only the first one
// resumes it.
struct WakeOnTimeOrCancel
{
    WaitClock& clock;
    std::chrono::milliseconds delay;
    CancelToken* token;
    QObject* context;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject::connect(token, &CancelToken::cancelled, context, [lifetime = context, waiting] {
            QTimer::singleShot(0, lifetime, [waiting] { waiting.resume(); });
        });
        clock.callAfter(delay, context, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

}   // namespace

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

QCoro::Task<bool> CancelToken::sleepFor(std::chrono::milliseconds duration, std::shared_ptr<CancelToken> token,
                                        WaitClock& clock)
{
    if (token->isCancelled())
        co_return false;
    QObject lifetime;
    co_await WakeOnTimeOrCancel{clock, duration, token.get(), &lifetime};
    co_return !token->isCancelled();
}
