#pragma once

#include "db/Connection.h"
#include "db/UserRecord.h"

#include <optional>
#include <string_view>

// The users table.
class UserStore
{
public:
    explicit UserStore(db::Connection& connection) : m_connection(connection) {}

    struct WithPasswordHash
    {
        UserRecord user;
        std::string passwordHash;
    };

    // False when the e-mail key is taken.
    bool insert(const UserRecord& user, std::string_view emailKey, std::string_view passwordHash,
                std::int64_t now);
    std::optional<WithPasswordHash> findByEmailKey(std::string_view emailKey);
    std::optional<UserRecord> find(std::string_view id);
    void setAvatar(std::string_view id, std::string_view avatar);

private:
    db::Connection& m_connection;
};
