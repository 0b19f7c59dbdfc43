#pragma once

#include "db/Connection.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace db {

// A fixed set of connections to one database, SQLite or PostgreSQL, all opened before the server
// accepts anyone: a later shortage of file descriptors cannot keep a request from its query. Calls are
// synchronous and short; a thread finds the connection it used last free most of the time, without a
// lock, and waits only when every connection is busy.
class Database
{
public:
    using Connector = std::function<std::unique_ptr<Connection>()>;

    // "sqlite:PATH" or "postgresql://..."; a wrong address fails here, not at the first request.
    static std::unique_ptr<Database> open(const std::string& url, std::size_t poolSize, int busyTimeoutMs);

    // Calls the connector poolSize times (at least once) and never again.
    Database(const Connector& connector, std::size_t poolSize);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    template <class Function>
    auto withConnection(Function&& function)
    {
        Lease lease(*this);
        return function(lease.connection());
    }

    // Commits when the function returns, rolls back when it throws.
    template <class Function>
    auto transaction(Function&& function)
    {
        Lease lease(*this);
        Connection& connection = lease.connection();
        connection.begin();
        try {
            if constexpr (std::is_void_v<decltype(function(connection))>) {
                function(connection);
                connection.commit();
            } else {
                auto result = function(connection);
                connection.commit();
                return result;
            }
        } catch (...) {
            connection.rollback();
            throw;
        }
    }

private:
    struct Slot
    {
        std::unique_ptr<Connection> connection;
        std::atomic<bool> busy{false};
    };

    class Lease
    {
    public:
        explicit Lease(Database& database);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& connection() { return *m_slot.connection; }

    private:
        Database& m_database;
        Slot& m_slot;
    };

    Slot& acquire();
    Slot* tryAcquire();
    void release(Slot& slot);

    std::vector<std::unique_ptr<Slot>> m_slots;
    std::atomic<std::size_t> m_waiting{0};
    std::mutex m_mutex;
    std::condition_variable m_available;
};

} // namespace db
