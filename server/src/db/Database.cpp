#include "db/Database.h"

#include "db/PostgresConnection.h"
#include "db/SqliteConnection.h"

#include <algorithm>

namespace db {

namespace {

// Where a thread looks first: the slot it was served from last time, so that a worker keeps its
// connection (and that connection's prepared statements) while others keep theirs.
thread_local std::size_t preferredSlot = [] {
    static std::atomic<std::size_t> nextThread{0};
    return nextThread.fetch_add(1);
}();

} // namespace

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
    return std::make_unique<Database>(connector, poolSize);
}

Database::Database(const Connector& connector, std::size_t poolSize)
{
    const std::size_t count = std::max<std::size_t>(poolSize, 1);
    m_slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->connection = connector();
        m_slots.push_back(std::move(slot));
    }
}

Database::~Database() = default;

Database::Slot* Database::tryAcquire()
{
    const std::size_t count = m_slots.size();
    const std::size_t first = preferredSlot % count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = (first + i) % count;
        Slot& slot = *m_slots[index];
        bool expected = false;
        if (!slot.busy.load(std::memory_order_seq_cst) && slot.busy.compare_exchange_strong(expected, true)) {
            preferredSlot = index;
            return &slot;
        }
    }
    return nullptr;
}

Database::Slot& Database::acquire()
{
    if (Slot* slot = tryAcquire())
        return *slot;
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    Slot* slot = nullptr;
    m_available.wait(lock, [&] { return (slot = tryAcquire()) != nullptr; });
    --m_waiting;
    return *slot;
}

void Database::release(Slot& slot)
{
    slot.busy.store(false, std::memory_order_seq_cst);
    // Both sides are sequentially consistent: either a waiter that counted itself in is seen here, or
    // its next look finds this slot free.
    if (m_waiting.load(std::memory_order_seq_cst) > 0) {
        std::lock_guard lock(m_mutex);
        m_available.notify_one();
    }
}

Database::Lease::Lease(Database& database)
    : m_database(database)
    , m_slot(database.acquire())
{
}

Database::Lease::~Lease()
{
    m_database.release(m_slot);
}

} // namespace db
