#pragma once

#include "core/WaitClock.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

// Cancels one piece of asynchronous work: a download, a wait. Shared between the owner that cancels and
// the coroutine that runs, so either may go first. Work is stopped through queued calls, never from inside
// cancel(): an owner may cancel from its destructor.
class CancelToken : public QObject
{
    Q_OBJECT

public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    // Waits `duration` on `clock`; false when the token was cancelled before or during the wait.
    static QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, std::shared_ptr<CancelToken> token,
                                      WaitClock& clock = WaitClock::system());

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};
