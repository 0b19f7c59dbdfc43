#pragma once

#include "core/Settings.h"
#include "db/Connection.h"

#include <chrono>
#include <optional>
#include <string_view>

// Accounts created per client address, kept in the database so that every server process sharing it,
// and a restarted one, applies one limit.
class RegistrationStore
{
public:
    RegistrationStore(db::Connection& connection, const AuthPolicy& policy)
        : m_connection(connection), m_policy(policy) {}

    // Inside a transaction: keeps the address's other registrations waiting until this one committed.
    void lock(std::string_view address);
    // How long the address must wait when it reached the limit; nothing when it may create an account.
    std::optional<std::chrono::seconds> blockedFor(std::string_view address, std::int64_t now);
    void record(std::string_view address, std::int64_t now);

private:
    db::Connection& m_connection;
    const AuthPolicy& m_policy;
};
