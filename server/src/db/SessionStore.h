#pragma once

#include "db/Connection.h"

#include <optional>
#include <string>
#include <string_view>

// The sessions table: one row per live bearer token, keyed by the token's hash.
class SessionStore
{
public:
    explicit SessionStore(db::Connection& connection) : m_connection(connection) {}

    void create(std::string_view tokenHash, std::string_view userId, std::int64_t now, std::int64_t expiresAt);
    struct Live
    {
        std::string userId;
        std::int64_t expiresAt;
    };
    std::optional<Live> find(std::string_view tokenHash, std::int64_t now);
    bool revoke(std::string_view tokenHash, std::int64_t now);   // false when it was no longer live
    void purgeExpired(std::int64_t now);

private:
    db::Connection& m_connection;
};
