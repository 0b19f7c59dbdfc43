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
    // The account a sign-in names. Where two accounts' addresses fold to one key, the older one holds
    // that key and the other kept its pre-folding key: a spelling whose pre-folding key is exactly
    // that other account's reaches it, as it did before; any other spelling reaches the holder.
    std::optional<WithPasswordHash> findForSignIn(std::string_view emailKey, std::string_view legacyKey);
    std::optional<UserRecord> find(std::string_view id);
    void setAvatar(std::string_view id, std::string_view avatar);

private:
    db::Connection& m_connection;
};
