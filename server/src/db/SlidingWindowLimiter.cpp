/*
 * Counts rate-limited hits per action and subject in the rate_hits table over the given
 * connection. lock, blockedFor and record are run for one subject inside one transaction, so that
 * the lock holds until commit. forget later removes hits by their tag.
 */
#include "db/SlidingWindowLimiter.h"

#include <string>

namespace db {

namespace {

std::string nameOf(LimitedAction action)
{
    switch (action) {
    case LimitedAction::failedSignIn:
        return "failed_sign_in";
    case LimitedAction::registration:
        return "registration";
    }
    // Reached only by a value outside the two enumerators.
    return "unknown";
}

} // namespace

void SlidingWindowLimiter::lock(std::string_view subject)
{
    if (m_connection.dialect() != Dialect::Postgres)
        return;
    // The two-key form keeps these locks apart from the single-key migration lock.
    m_connection.exec("SELECT pg_advisory_xact_lock(CAST(? AS INTEGER), hashtext(?))",
                      {static_cast<std::int64_t>(m_action), std::string(subject)});
}

std::optional<std::chrono::seconds> SlidingWindowLimiter::blockedFor(std::string_view subject, std::int64_t now)
{
    // Newest hits first, skipping decidingHitIndex() of them: with an index of 4, a row exists
    // only when the subject has at least five hits newer than now minus the window, and the fifth
    // newest then sets the wait.
    const Rows rows = m_connection.query(
        "SELECT hit_at FROM rate_hits WHERE action = ? AND subject = ? AND hit_at > ? ORDER BY hit_at DESC LIMIT 1 OFFSET ?",
        {nameOf(m_action), std::string(subject), now - m_limit.window.count(), m_limit.decidingHitIndex()});
    if (rows.empty())
        return std::nullopt;
    return m_limit.waitFor(rows.front().integer(0), now);
}

void SlidingWindowLimiter::record(std::string_view subject, std::int64_t now, std::string_view tag)
{
    m_connection.exec("DELETE FROM rate_hits WHERE action = ? AND hit_at <= ?",
                      {nameOf(m_action), now - m_limit.window.count()});
    m_connection.exec("INSERT INTO rate_hits (action, subject, tag, hit_at) VALUES (?, ?, ?, ?)",
                      {nameOf(m_action), std::string(subject), std::string(tag), now});
}

void SlidingWindowLimiter::forget(std::string_view subject, std::string_view tag)
{
    m_connection.exec("DELETE FROM rate_hits WHERE action = ? AND subject = ? AND tag = ?",
                      {nameOf(m_action), std::string(subject), std::string(tag)});
}

} // namespace db
