#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <functional>

class IoThreads;

// Accepts connections on one endpoint and starts a session coroutine for each, on the I/O threads in
// turn.
class Listener
{
public:
    using SessionStarter = std::function<boost::asio::awaitable<void>(boost::asio::ip::tcp::socket)>;

    // Binds and listens at once (reusing the address, so a restart can take the same port), so that
    // connections queue from the moment the constructor returns.
    Listener(IoThreads& threads, const boost::asio::ip::tcp::endpoint& endpoint, SessionStarter startSession);

    boost::asio::ip::tcp::endpoint localEndpoint() const;
    void start();
    void stop();   // stops accepting; safe from any thread

private:
    boost::asio::awaitable<void> acceptLoop();

    IoThreads& m_threads;
    boost::asio::ip::tcp::acceptor m_acceptor;
    SessionStarter m_startSession;
};
