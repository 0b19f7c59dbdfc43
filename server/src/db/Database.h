#pragma once

#include "db/Connection.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace db {

// A small pool of connections to one database, SQLite or PostgreSQL. Calls are synchronous and short;
// a caller that finds every connection busy waits for one.
class Database
{
public:
    using Connector = std::function<std::unique_ptr<Connection>()>;

    // "sqlite:PATH" or "postgresql://..."; connects once at once so that a wrong address fails early.
    static std::unique_ptr<Database> open(const std::string& url, std::size_t poolSize, int busyTimeoutMs);

    Database(Connector connector, std::size_t poolSize);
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
    class Lease
    {
    public:
        explicit Lease(Database& database);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& connection() { return *m_connection; }

    private:
        Database& m_database;
        std::unique_ptr<Connection> m_connection;
    };

    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);

    Connector m_connector;
    std::size_t m_poolSize;
    std::size_t m_opened = 0;
    std::vector<std::unique_ptr<Connection>> m_idle;
    std::mutex m_mutex;
    std::condition_variable m_available;
};

} // namespace db
