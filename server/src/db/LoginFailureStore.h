#pragma once

#include "core/Settings.h"
#include "db/Connection.h"

#include <chrono>
#include <optional>
#include <string_view>

// Failed sign-ins per client address, kept in the database so that every server process sharing it
// applies one limit. Each failure also notes the account it was aimed at (its e-mail key).
class LoginFailureStore
{
public:
    LoginFailureStore(db::Connection& connection, const AuthPolicy& policy)
        : m_connection(connection), m_policy(policy) {}

    // Inside a transaction: keeps the address's other attempts waiting until this one committed.
    void lock(std::string_view address);
    // How long the address must wait when it reached the limit; nothing when it may try.
    std::optional<std::chrono::seconds> blockedFor(std::string_view address, std::int64_t now);
    void record(std::string_view address, std::string_view emailKey, std::int64_t now);
    // After a successful sign-in: forgets the failures from this address against this account only.
    void clear(std::string_view address, std::string_view emailKey);

private:
    db::Connection& m_connection;
    const AuthPolicy& m_policy;
};
