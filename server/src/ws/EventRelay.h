#pragma once

#include "core/Settings.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace db {
class Database;
struct EventRecord;
} // namespace db

class Hub;

// Delivers the events recorded by any server process to this process's sockets: each wake reads the
// events after the last one handled, in id order, so a wake that comes late or twice loses nothing and
// repeats nothing. Writers wake it after their commit; on PostgreSQL the listener also wakes it for the
// other processes' events, and after it reconnected. The reads run off the I/O threads, one at a time.
// A read that fails (the database or the pooled connection lost) is made again after
// `eventReadRetry`, so events already committed do not wait for a wake that may never come.
class EventRelay
{
public:
    EventRelay(db::Database& database, Hub& hub, boost::asio::any_io_executor pool, const WebSocketLimits& limits);

    // Starts after the events already recorded: they were for apps of an earlier run.
    void start();
    // From any thread; wakes that come while a read is due are folded into it.
    void wake();
    // From any thread: no read is retried after it, so the blocking pool can finish.
    void stop();

private:
    void catchUp();
    void retryLater();
    void deliver(const db::EventRecord& event);

    db::Database& m_database;
    Hub& m_hub;
    boost::asio::strand<boost::asio::any_io_executor> m_strand;
    const WebSocketLimits& m_limits;
    std::atomic<bool> m_due{false};
    // On the strand.
    boost::asio::steady_timer m_retry;
    bool m_stopped = false;
    std::int64_t m_lastId = 0;
    std::chrono::steady_clock::time_point m_lastPurge{};
};
