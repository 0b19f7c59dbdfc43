#pragma once

#include <string>

struct Request;

namespace db {
class Database;
}

// Resolves the bearer token of a request to its session, or answers 401 with WWW-Authenticate.
class Authenticator
{
public:
    explicit Authenticator(db::Database& database) : m_database(database) {}

    struct Session
    {
        std::string userId;
        std::string tokenHash;
    };

    Session require(const Request& request) const;

private:
    db::Database& m_database;
};
