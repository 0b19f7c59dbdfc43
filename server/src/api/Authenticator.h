#pragma once

#include "http/SignInCheck.h"

#include <string_view>

namespace db {
class Database;
}

// Resolves a session token to its user, from a request's bearer header or as a bare string (a
// WebSocket's `?token=`), or answers 401 with WWW-Authenticate.
class Authenticator : public SignInCheck
{
public:
    explicit Authenticator(db::Database& database) : m_database(database) {}

    using Session = SignedInUser;

    SignedInUser require(const Request& request) const override;
    SignedInUser requireToken(std::string_view token) const override;

private:
    db::Database& m_database;
};
