#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

// The threads that serve connections, each running its own I/O context. A connection stays on the
// context it was given, so its reads, handlers and writes run on one thread without waking another
// and without a lock shared by all connections.
class IoThreads
{
public:
    explicit IoThreads(std::size_t count);
    ~IoThreads();

    IoThreads(const IoThreads&) = delete;
    IoThreads& operator=(const IoThreads&) = delete;

    boost::asio::io_context& first() { return *m_contexts.front(); }
    // The context for a new connection, in turn.
    boost::asio::io_context& next();

    void start();
    void stop();   // ends every context's run, from any thread
    void join();

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    std::vector<std::unique_ptr<boost::asio::io_context>> m_contexts;
    std::vector<WorkGuard> m_work;
    std::vector<std::thread> m_threads;
    std::atomic<std::size_t> m_turn{0};
};
