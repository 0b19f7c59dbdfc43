/*
 * Limits how many accounts one address may register within a sliding window, using a
 * `registrations` table. Inside one transaction, the caller locks the address, asks `blockedFor`,
 * and calls `record` once the account is created.
 */
#include "db/RegistrationStore.h"

#include "db/AddressLock.h"

#include <algorithm>
#include <string>

void RegistrationStore::lock(std::string_view address)
{
    db::lockAddress(m_connection, db::AddressCount::registrations, address);
}

std::optional<std::chrono::seconds> RegistrationStore::blockedFor(std::string_view address, std::int64_t now)
{
    // A limit of zero or less is treated as one.
    const std::int64_t window = m_policy.registrationWindow.count();
    // The registration that, once it leaves the window, brings the address back under the limit.
    const db::Rows rows = m_connection.query(
        "SELECT registered_at FROM registrations WHERE address = ? AND registered_at > ?"
        " ORDER BY registered_at DESC LIMIT 1 OFFSET ?",
        {std::string(address), now - window, std::int64_t{std::max(m_policy.maxRegistrations, 1) - 1}});
    if (rows.empty())
        return std::nullopt;
    // With a limit of 3, a window of 3600 and now = 10000, the query takes the third newest
    // registration after 6400. If that is at 7000, the wait is 7000 + 3600 − 10000 = 600 s. The
    // wait is never less than 1 s.
    return std::chrono::seconds(std::max<std::int64_t>(1, rows.front().integer(0) + window - now));
}

void RegistrationStore::record(std::string_view address, std::int64_t now)
{
    // Prunes the rows of every address that have left the window, not only this address's rows.
    m_connection.exec("DELETE FROM registrations WHERE registered_at <= ?",
                      {now - m_policy.registrationWindow.count()});
    m_connection.exec("INSERT INTO registrations (address, registered_at) VALUES (?, ?)",
                      {std::string(address), now});
}
