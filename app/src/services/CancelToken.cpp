#include "services/CancelToken.h"

#include <QCoroTimer>
#include <QTimer>

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

QCoro::Task<bool> CancelToken::sleepFor(std::chrono::milliseconds duration, std::shared_ptr<CancelToken> token)
{
    if (token->isCancelled())
        co_return false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(token.get(), &CancelToken::cancelled, &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    timer.start(duration);
    co_await timer;
    co_return !token->isCancelled();
}
