#pragma once

#include "core/RateLimit.h"
#include "db/Connection.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace db {

// What a limit counts. The value is its advisory lock key on PostgreSQL; the name is stored with each hit.
enum class LimitedAction : std::int64_t { failedSignIn = 1, registration = 2 };

// One RateLimit per subject (a client address, a user) over hits kept in the database, so that every
// server process sharing it, and a restarted one, applies one limit. A hit may carry a tag (the account a
// failed sign-in aimed at) by which it can be forgotten.
class SlidingWindowLimiter
{
public:
    SlidingWindowLimiter(Connection& connection, LimitedAction action, RateLimit limit)
        : m_connection(connection), m_action(action), m_limit(limit) {}

    // Inside a transaction: makes the transactions that count and record for the same subject take turns
    // until commit, so that parallel requests cannot all read the count before any of them adds to it.
    // SQLite needs nothing: its transactions begin IMMEDIATE and so already exclude one another.
    void lock(std::string_view subject);
    // How long the subject must wait when it reached the limit; nothing when it may go on.
    std::optional<std::chrono::seconds> blockedFor(std::string_view subject, std::int64_t now);
    // Also sweeps this action's hits that left the window.
    void record(std::string_view subject, std::int64_t now, std::string_view tag = {});
    void forget(std::string_view subject, std::string_view tag);

private:
    Connection& m_connection;
    LimitedAction m_action;
    RateLimit m_limit;
};

} // namespace db
