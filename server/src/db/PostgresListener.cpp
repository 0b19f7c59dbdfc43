/*
 * Keeps one PostgreSQL connection listening on a channel and turns its notifications into calls of
 * `wake`, with no thread blocked on the socket. The `run` coroutine runs on the `io` executor. It
 * connects on the `pool` executor, then waits for the socket to become readable, reads input,
 * drains the queued notifications and calls `wake` once per batch. When the connection drops, it
 * waits `retry` and connects again. `stop` may be called from any thread: it sets an atomic flag
 * and posts the cancelling of the timer and socket onto `io`, the only executor that touches them.
 * The posted lambda and the coroutine each hold the shared `State`, so it outlives the listener
 * object.
 */
#include "db/PostgresListener.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <libpq-fe.h>

#include <iostream>

#include <unistd.h>

namespace asio = boost::asio;

namespace db {

namespace {

// Errors come back as a value instead of an exception, so a wait cancelled by `stop` ends quietly
// and the loop can check `stopped`.
constexpr auto tupleAwaitable = asio::as_tuple(asio::use_awaitable);

struct ConnectionCloser
{
    void operator()(pg_conn* conn) const { PQfinish(conn); }
};

using Owned = std::unique_ptr<pg_conn, ConnectionCloser>;

// Replaces libpq's default notice processor, which prints server notices to stderr.
void ignoreNotice(void*, const char*) {}

// Connected and listening, or nothing.
Owned listeningConnection(const std::string& url, const std::string& channel)
{
    // A failed connection still yields an object, so its status is checked as well; the unique_ptr
    // frees it on every early return.
    Owned conn(PQconnectdb(url.c_str()));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
        return nullptr;
    PQsetNoticeProcessor(conn.get(), ignoreNotice, nullptr);
    // The channel is quoted as an identifier, so its case and any special characters survive; a
    // null result means the escaping failed.
    char* quoted = PQescapeIdentifier(conn.get(), channel.c_str(), channel.size());
    if (!quoted)
        return nullptr;
    PGresult* result = PQexec(conn.get(), ("LISTEN " + std::string(quoted)).c_str());
    PQfreemem(quoted);
    const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    // Non-blocking mode is switched on only after the blocking `LISTEN` has completed.
    if (!listening || PQsetnonblocking(conn.get(), 1) != 0)
        return nullptr;
    return conn;
}

} // namespace

struct PostgresListener::State
{
    State(asio::any_io_executor io, asio::any_io_executor pool, std::string url, std::string channel,
          std::chrono::milliseconds retry, std::function<void()> wake)
        : io(io), pool(pool), url(std::move(url)), channel(std::move(channel)), retry(retry), wake(std::move(wake))
    {
    }

    asio::any_io_executor io;
    asio::any_io_executor pool;
    std::string url;
    std::string channel;
    std::chrono::milliseconds retry;
    std::function<void()> wake;
    // Atomic because `stop` can write it from any thread while `run` reads it on `io`.
    std::atomic<bool> stopped{false};
    asio::steady_timer timer{io};
    // Built for each connection and reset when that connection ends, so `stop` only cancels it
    // when it exists.
    std::unique_ptr<asio::posix::stream_descriptor> socket;   // on `io` only
};

PostgresListener::PostgresListener(asio::any_io_executor io, asio::any_io_executor pool, std::string url,
                                   std::string channel, std::chrono::milliseconds retry, std::function<void()> wake)
    : m_state(std::make_shared<State>(io, pool, std::move(url), std::move(channel), retry, std::move(wake)))
{
}

// Only stops the loop; the coroutine's own copy of the state keeps it alive until the loop has
// finished.
PostgresListener::~PostgresListener()
{
    stop();
}

void PostgresListener::start()
{
    asio::co_spawn(m_state->io, run(m_state), asio::detached);
}

void PostgresListener::stop()
{
    // The first call wins; later calls, including the one from the destructor, return at once.
    if (m_state->stopped.exchange(true))
        return;
    // Cancelling makes a pending socket or timer wait complete with an error, so `run` resumes,
    // sees `stopped` and leaves both loops.
    asio::post(m_state->io, [state = m_state] {
        state->timer.cancel();
        if (state->socket)
            state->socket->cancel();
    });
}

asio::awaitable<void> PostgresListener::run(std::shared_ptr<State> state)
{
    while (!state->stopped) {
        // Copied so the coroutine on the pool never reads `State` from another thread.
        const std::string url = state->url;
        const std::string channel = state->channel;
        const auto connect = [url, channel]() -> asio::awaitable<Owned> { co_return listeningConnection(url, channel); };
        // The blocking connect and `LISTEN` run on the pool; the coroutine then resumes on `io`.
        Owned conn = co_await asio::co_spawn(state->pool, connect, asio::use_awaitable);
        if (conn) {
            state->wake();
            // A duplicate, so that Asio closing its descriptor leaves libpq's own alone.
            state->socket = std::make_unique<asio::posix::stream_descriptor>(state->io, ::dup(PQsocket(conn.get())));
            while (!state->stopped) {
                // Resumes on readable data, on connection loss, or with an error once `stop`
                // cancels the wait.
                auto [ec] = co_await state->socket->async_wait(asio::posix::stream_descriptor::wait_read, tupleAwaitable);
                // `PQconsumeInput` returns 0 when reading fails, for example when the server has
                // closed the connection.
                if (ec || state->stopped || !PQconsumeInput(conn.get()))
                    break;
                bool notified = false;
                // Every queued notification is freed; three that arrive in one read still give a
                // single `wake`.
                while (PGnotify* notify = PQnotifies(conn.get())) {
                    PQfreemem(notify);
                    notified = true;
                }
                if (notified)
                    state->wake();
                if (PQstatus(conn.get()) != CONNECTION_OK)
                    break;
            }
            // Closes only the duplicated descriptor; `conn` goes out of scope after this and
            // `PQfinish` closes libpq's own.
            state->socket.reset();
            if (!state->stopped)
                std::cerr << "kolavia-server: the event listener lost PostgreSQL; reconnecting" << std::endl;
        }
        if (state->stopped)
            break;
        // The same delay follows both a failed connect and a lost connection, so an unreachable
        // server is retried once per `retry`.
        state->timer.expires_after(state->retry);
        co_await state->timer.async_wait(tupleAwaitable);
    }
}

} // namespace db
