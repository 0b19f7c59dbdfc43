/*
 * Owns a listening acceptor on the first I/O context and runs a coroutine that accepts
 * connections. Each new socket is placed on the next context, and its session is spawned there.
 * stop closes the acceptor on its own executor, which ends the loop.
 */
#include "http/Listener.h"

#include "core/Settings.h"
#include "http/IoThreads.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <iostream>

namespace asio = boost::asio;
using asio::ip::tcp;

Listener::Listener(IoThreads& threads, const tcp::endpoint& endpoint, SessionStarter startSession)
    : m_threads(threads)
    , m_acceptor(threads.first())
    , m_startSession(std::move(startSession))
{
    // These overloads throw on failure, so a busy port or a bad address makes the constructor
    // fail.
    m_acceptor.open(endpoint.protocol());
    m_acceptor.set_option(asio::socket_base::reuse_address(true));
    m_acceptor.bind(endpoint);
    m_acceptor.listen(asio::socket_base::max_listen_connections);
}

tcp::endpoint Listener::localEndpoint() const
{
    return m_acceptor.local_endpoint();
}

void Listener::start()
{
    // The loop runs on the acceptor's executor, the first context, and uses `this`, so the
    // listener must outlive it.
    asio::co_spawn(m_acceptor.get_executor(), acceptLoop(), asio::detached);
}

void Listener::stop()
{
    // Posted so that the close runs on the accept loop's thread instead of racing with it; the
    // pending accept then ends with operation_aborted.
    asio::post(m_acceptor.get_executor(), [this] {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
    });
}

asio::awaitable<void> Listener::acceptLoop()
{
    while (m_acceptor.is_open()) {
        // Accepting with another context's executor puts the socket, and later its session, on
        // that context's thread.
        auto [ec, socket] = co_await m_acceptor.async_accept(m_threads.next(),
                                                             asio::as_tuple(asio::use_awaitable));
        // Checking is_open also catches a close that landed after the accept had already
        // completed.
        if (ec == asio::error::operation_aborted || !m_acceptor.is_open())
            co_return;
        if (ec) {
            // Out of descriptors or a connection reset before accept: keep serving the others.
            std::cerr << "kolavia-server: accept failed: " << ec.message() << std::endl;
            // Waiting before the retry keeps a repeating error, such as an exhausted descriptor
            // table, from spinning the loop.
            asio::steady_timer pause(m_acceptor.get_executor(), constants::acceptRetryDelay);
            co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
            continue;
        }
        auto executor = socket.get_executor();
        // The session runs detached on the socket's context, and the listener keeps no handle to
        // it.
        asio::co_spawn(executor, m_startSession(std::move(socket)), asio::detached);
    }
}
