/*
 * Keeps change events in the events table and reads them back in id order for delivery. On
 * PostgreSQL, record() takes a transaction-scoped advisory lock before inserting and queues a
 * notification carrying the new id on eventChannel. On SQLite, it does neither. lastId() gives 0
 * for an empty table, and purgeBefore() drops rows by creation time.
 */
#include "db/EventStore.h"

namespace db {

namespace {

// Any constant shared by every server process of one deployment, apart from the migration lock's.
constexpr std::int64_t eventOrderLockKey = 0x6b6f6576;

} // namespace

std::int64_t EventStore::record(std::string_view kind, std::string_view recipient, std::string_view payload,
                                std::int64_t now)
{
    const bool postgres = m_connection.dialect() == Dialect::Postgres;
    // The lock comes before the insert, so the id is assigned while the lock is held. It is
    // released only at transaction end.
    if (postgres)
        m_connection.exec("SELECT pg_advisory_xact_lock(?)", {eventOrderLockKey});
    const Rows rows = m_connection.query(
        "INSERT INTO events (kind, recipient, payload, created_at) VALUES (?, ?, ?, ?) RETURNING id",
        {std::string(kind), std::string(recipient), std::string(payload), now});
    const std::int64_t id = rows.at(0).integer(0);
    if (postgres)
        m_connection.exec("SELECT pg_notify(?, ?)", {std::string(eventChannel), std::to_string(id)});
    return id;
}

std::vector<EventRecord> EventStore::after(std::int64_t id, std::size_t limit)
{
    std::vector<EventRecord> events;
    // The comparison is strictly greater than, so passing the last id seen never returns it again.
    for (const Row& row : m_connection.query(
             "SELECT id, kind, recipient, payload FROM events WHERE id > ? ORDER BY id LIMIT ?",
             {id, static_cast<std::int64_t>(limit)}))
        events.push_back({row.integer(0), row.text(1), row.text(2), row.text(3)});
    return events;
}

std::int64_t EventStore::lastId()
{
    return m_connection.query("SELECT COALESCE(MAX(id), 0) FROM events").at(0).integer(0);
}

void EventStore::purgeBefore(std::int64_t time)
{
    m_connection.exec("DELETE FROM events WHERE created_at < ?", {time});
}

} // namespace db
