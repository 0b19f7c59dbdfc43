/*
 * Reads and writes rows of the users table. Every select lists userColumns first, so userFrom
 * reads indices 0 to 4. Queries that need more add password_hash at index 5 and email_key at index
 * 6 after them.
 */
#include "db/UserStore.h"

#include "db/StringListColumn.h"

#include <algorithm>

namespace {

constexpr std::string_view userColumns = "id, full_name, email, preferences, avatar";

UserRecord userFrom(const db::Row& row)
{
    // preferences must hold a JSON array, else stringListFrom throws DatabaseError naming them.
    return UserRecord{row.text(0), row.text(1), row.text(2), db::stringListFrom(row.text(3), "preferences"),
                      row.optionalText(4)};
}

} // namespace

bool UserStore::insert(const UserRecord& user, std::string_view emailKey, std::string_view passwordHash,
                       std::int64_t now)
{
    // query rather than exec, to read RETURNING: a conflicting email_key inserts nothing and
    // returns no row.
    const db::Rows inserted = m_connection.query(
        "INSERT INTO users (id, full_name, email, email_key, password_hash, preferences, avatar, created_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (email_key) DO NOTHING RETURNING id",
        {user.id, user.fullName, user.email, std::string(emailKey), std::string(passwordHash),
         db::stringListText(user.preferences),
         user.avatar ? db::Param(*user.avatar) : db::Param(nullptr), now});
    return !inserted.empty();
}

std::optional<UserStore::WithPasswordHash> UserStore::findByEmailKey(std::string_view emailKey)
{
    const db::Rows rows = m_connection.query(
        "SELECT " + std::string(userColumns) + ", password_hash FROM users WHERE email_key = ?",
        {std::string(emailKey)});
    if (rows.empty())
        return std::nullopt;
    return WithPasswordHash{userFrom(rows.front()), rows.front().text(5)};
}

std::optional<UserStore::WithPasswordHash> UserStore::findForSignIn(std::string_view emailKey,
                                                                    std::string_view legacyKey)
{
    // One row per key that exists, two at most; passing the same key twice yields one.
    const db::Rows rows = m_connection.query(
        "SELECT " + std::string(userColumns) + ", password_hash, email_key FROM users WHERE email_key IN (?, ?)",
        {std::string(emailKey), std::string(legacyKey)});
    if (rows.empty())
        return std::nullopt;
    // The row holding the pre-folding key wins; otherwise every row holds the folded key, and ON
    // CONFLICT (email_key) in insert leaves only one such row.
    const auto exact = std::find_if(rows.begin(), rows.end(), [&](const db::Row& row) { return row.text(6) == legacyKey; });
    const db::Row& row = exact != rows.end() ? *exact : rows.front();
    return WithPasswordHash{userFrom(row), row.text(5)};
}

std::optional<UserRecord> UserStore::find(std::string_view id)
{
    const db::Rows rows = m_connection.query(
        "SELECT " + std::string(userColumns) + " FROM users WHERE id = ?", {std::string(id)});
    if (rows.empty())
        return std::nullopt;
    return userFrom(rows.front());
}

void UserStore::setAvatar(std::string_view id, std::string_view avatar)
{
    // An unknown id updates no row and reports nothing.
    m_connection.exec("UPDATE users SET avatar = ? WHERE id = ?", {std::string(avatar), std::string(id)});
}
