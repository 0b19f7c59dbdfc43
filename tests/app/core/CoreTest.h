#pragma once

// Helpers shared by the client core tests.

#include "core/AppIdentity.h"
#include "providers/SessionRecord.h"
#include "core/TokenStore.h"

#include <QCoroTask>
#include <QSettings>
#include <QUuid>

#include <exception>
#include <optional>

class RawHttpServer;
class TestServer;

namespace CoreTest {

// What a task threw; null when it succeeded. (A task cannot return an exception_ptr itself.)
struct Outcome
{
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<Outcome> outcomeOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

// Runs a task to its end in a nested event loop and returns what it threw.
template <typename T>
std::exception_ptr waitForFailure(QCoro::Task<T> task)
{
    return QCoro::waitFor(outcomeOf(std::move(task))).failure;
}

template <typename T>
struct Settled
{
    std::optional<T> value;
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<Settled<T>> settle(QCoro::Task<T> task)
{
    Settled<T> settled;
    try {
        settled.value = co_await task;
    } catch (...) {
        settled.failure = std::current_exception();
    }
    co_return settled;
}

// Runs a task to its end in a nested event loop and returns its result. A failure is thrown again
// outside the loop (QCoro::waitFor would wait forever), so QtTest reports it.
template <typename T>
T await(QCoro::Task<T> task)
{
    Settled<T> settled = QCoro::waitFor(settle(std::move(task)));
    if (settled.failure)
        std::rethrow_exception(settled.failure);
    return std::move(*settled.value);
}

inline void await(QCoro::Task<> task)
{
    if (const std::exception_ptr failure = waitForFailure(std::move(task)))
        std::rethrow_exception(failure);
}

// Identity first, then a clean slate: the XDG folders of a test survive between runs.
inline void startClean()
{
    configureApplicationIdentity();
    QSettings settings;
    settings.clear();
    settings.sync();
    await(TokenStore::remove());
    SessionRecord::remove();
}

// The backend every request of this process goes to; must be set before the first request.
inline void useBackend(const QString& baseUrl)
{
    qputenv("KOLAVIA_API_URL", baseUrl.toUtf8());
}

// A clean slate whose requests all go to the loopback peer, which listens from now on; false when it
// cannot listen.
[[nodiscard]] bool startCleanOn(RawHttpServer& peer);
// A clean slate whose requests all go to the real server, started now; false (see its errorText())
// when it does not start.
[[nodiscard]] bool startCleanOn(TestServer& server);
// Brings back a server an earlier test stopped; false (see its errorText()) when it does not start.
[[nodiscard]] bool keepRunning(TestServer& server);

inline std::optional<QString> storedToken()
{
    return await(TokenStore::read());
}

inline QString uniqueEmail(const char* name)
{
    return QString::fromLatin1(name) + QLatin1Char('.')
           + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral("@example.test");
}

// Whether a real-time wait of `expectedMs` ended when it should: Qt's coarse timers may end it up to 5 %
// early, and an event loop that lags on a loaded machine, late.
inline bool endedOnTime(qint64 elapsedMs, qint64 expectedMs)
{
    return elapsedMs >= expectedMs * 95 / 100 && elapsedMs < expectedMs + 3000;
}

}   // namespace CoreTest
