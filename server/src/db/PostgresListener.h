#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace db {

// One libpq connection outside the pool that LISTENs on a channel, its socket awaited by Asio so that no
// thread waits on it. `wake` is called for every notification and after each (re)connection, since a
// notification sent while the connection was down is lost: the caller then reads what it missed. A lost
// connection is made again after `retry`; connecting runs on the blocking pool.
class PostgresListener
{
public:
    PostgresListener(boost::asio::any_io_executor io, boost::asio::any_io_executor pool, std::string url,
                     std::string channel, std::chrono::milliseconds retry, std::function<void()> wake);
    ~PostgresListener();

    void start();
    // Ends the listening; from any thread.
    void stop();

private:
    struct State;
    boost::asio::awaitable<void> run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace db
