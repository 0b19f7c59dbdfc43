#include "db/Database.h"

#include "db/PostgresConnection.h"
#include "db/SqliteConnection.h"

namespace db {

std::unique_ptr<Database> Database::open(const std::string& url, std::size_t poolSize, int busyTimeoutMs)
{
    Connector connector;
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(std::string_view("sqlite:").size());
        connector = [path, busyTimeoutMs] { return std::make_unique<SqliteConnection>(path, busyTimeoutMs); };
    } else if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        connector = [url] { return std::make_unique<PostgresConnection>(url); };
    } else {
        throw DatabaseError("unsupported database address (expected sqlite:PATH or postgresql://...)");
    }
    auto database = std::make_unique<Database>(std::move(connector), poolSize);
    database->withConnection([](Connection&) {});
    return database;
}

Database::Database(Connector connector, std::size_t poolSize)
    : m_connector(std::move(connector))
    , m_poolSize(std::max<std::size_t>(poolSize, 1))
{
}

Database::~Database() = default;

std::unique_ptr<Connection> Database::acquire()
{
    std::unique_lock lock(m_mutex);
    m_available.wait(lock, [this] { return !m_idle.empty() || m_opened < m_poolSize; });
    if (!m_idle.empty()) {
        auto connection = std::move(m_idle.back());
        m_idle.pop_back();
        return connection;
    }
    ++m_opened;
    lock.unlock();
    try {
        return m_connector();
    } catch (...) {
        lock.lock();
        --m_opened;
        m_available.notify_one();
        throw;
    }
}

void Database::release(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_available.notify_one();
}

Database::Lease::Lease(Database& database)
    : m_database(database)
    , m_connection(database.acquire())
{
}

Database::Lease::~Lease()
{
    m_database.release(std::move(m_connection));
}

} // namespace db
