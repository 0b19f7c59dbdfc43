/*
 * Creates, finds and deletes session rows by token hash. A row counts as live only while
 * expires_at is later than the caller's now, so a row whose expires_at equals now is already
 * expired for find and revoke, and purgeExpired deletes it.
 */
#include "db/SessionStore.h"

void SessionStore::create(std::string_view tokenHash, std::string_view userId, std::int64_t now,
                          std::int64_t expiresAt)
{
    m_connection.exec("INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
                      {std::string(tokenHash), std::string(userId), now, expiresAt});
}

std::optional<SessionStore::Live> SessionStore::find(std::string_view tokenHash, std::int64_t now)
{
    const db::Rows rows = m_connection.query(
        "SELECT user_id, expires_at FROM sessions WHERE token_hash = ? AND expires_at > ?", {std::string(tokenHash), now});
    if (rows.empty())
        return std::nullopt;
    return Live{rows.front().text(0), rows.front().integer(1)};
}

bool SessionStore::revoke(std::string_view tokenHash, std::int64_t now)
{
    // An expired or unknown hash deletes nothing and reports false.
    return m_connection.exec("DELETE FROM sessions WHERE token_hash = ? AND expires_at > ?",
                             {std::string(tokenHash), now}) > 0;
}

void SessionStore::purgeExpired(std::int64_t now)
{
    m_connection.exec("DELETE FROM sessions WHERE expires_at <= ?", {now});
}
