/*
 * Keeps failed sign-ins in the login_failures table and answers whether a client address has
 * reached the limit set by the policy's window and maximum. record sweeps out the failures that
 * have left the window, then adds the new one. blockedFor reads back only the failure that decides
 * the wait. lock and clear scope their work to one address, and clear also to one e-mail key.
 */
#include "db/LoginFailureStore.h"

#include "db/AddressLock.h"

#include <algorithm>

void LoginFailureStore::lock(std::string_view address)
{
    db::lockAddress(m_connection, db::AddressCount::failedLogins, address);
}

std::optional<std::chrono::seconds> LoginFailureStore::blockedFor(std::string_view address, std::int64_t now)
{
    // Example: a 900 s window, a maximum of 5 and now = 10000 give windowStart 9100 and OFFSET 4.
    // That finds the fifth-newest failure after 9100. If it is at 9500, the address waits until
    // 10400, that is 400 s. With fewer than five failures no row comes back. A maximum below 1 is
    // read as 1.
    const std::int64_t windowStart = now - m_policy.failedLoginWindow.count();
    // The failure that, once it leaves the window, brings the address back under the limit.
    const db::Rows rows = m_connection.query(
        "SELECT failed_at FROM login_failures WHERE address = ? AND failed_at > ?"
        " ORDER BY failed_at DESC LIMIT 1 OFFSET ?",
        {std::string(address), windowStart, std::int64_t{std::max(m_policy.maxFailedLogins, 1) - 1}});
    if (rows.empty())
        return std::nullopt;
    const std::int64_t leavesWindowAt = rows.front().integer(0) + m_policy.failedLoginWindow.count();
    // At least one second, so that a blocked answer never reads as zero.
    return std::chrono::seconds(std::max<std::int64_t>(1, leavesWindowAt - now));
}

void LoginFailureStore::record(std::string_view address, std::string_view emailKey, std::int64_t now)
{
    // The sweep uses <= where blockedFor uses >, so a failure exactly at the window's start is
    // neither counted nor kept.
    m_connection.exec("DELETE FROM login_failures WHERE failed_at <= ?",
                      {now - m_policy.failedLoginWindow.count()});
    m_connection.exec("INSERT INTO login_failures (address, email_key, failed_at) VALUES (?, ?, ?)",
                      {std::string(address), std::string(emailKey), now});
}

void LoginFailureStore::clear(std::string_view address, std::string_view emailKey)
{
    m_connection.exec("DELETE FROM login_failures WHERE address = ? AND email_key = ?",
                      {std::string(address), std::string(emailKey)});
}
