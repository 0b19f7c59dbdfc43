#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A change that open apps must hear of, kept in the `events` table so that every server process on the
// database delivers it: its kind (the frame type), its recipient (a user id, or empty for everyone) and a
// small JSON payload of ids.
struct EventRecord
{
    std::int64_t id;
    std::string kind;
    std::string recipient;
    std::string payload;
};

// The NOTIFY channel that wakes the other processes; its payload is the event id only.
inline constexpr std::string_view eventChannel = "kolavia_events";

class EventStore
{
public:
    explicit EventStore(Connection& connection) : m_connection(connection) {}

    // Inside the writer's own transaction, so the event exists exactly when the change does. On PostgreSQL
    // the events lock, held to commit, makes ids become visible in the order they were given (a reader
    // that saw 11 never finds 10 later), and the NOTIFY goes out at commit.
    std::int64_t record(std::string_view kind, std::string_view recipient, std::string_view payload, std::int64_t now);
    std::vector<EventRecord> after(std::int64_t id, std::size_t limit);
    std::int64_t lastId();
    void purgeBefore(std::int64_t time);

private:
    Connection& m_connection;
};

} // namespace db
