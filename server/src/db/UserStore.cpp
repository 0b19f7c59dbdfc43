#include "db/UserStore.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_from.hpp>

namespace {

constexpr std::string_view userColumns = "id, full_name, email, preferences, avatar";

std::vector<std::string> preferencesFrom(const std::string& text)
{
    std::vector<std::string> preferences;
    boost::system::error_code ec;
    const auto value = boost::json::parse(text, ec);
    if (ec || !value.is_array())
        throw db::DatabaseError("stored preferences are not a JSON array");
    for (const auto& element : value.as_array()) {
        if (element.is_string())
            preferences.emplace_back(element.as_string());
    }
    return preferences;
}

UserRecord userFrom(const db::Row& row)
{
    return UserRecord{row.text(0), row.text(1), row.text(2), preferencesFrom(row.text(3)), row.optionalText(4)};
}

} // namespace

bool UserStore::insert(const UserRecord& user, std::string_view emailKey, std::string_view passwordHash,
                       std::int64_t now)
{
    const db::Rows inserted = m_connection.query(
        "INSERT INTO users (id, full_name, email, email_key, password_hash, preferences, avatar, created_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (email_key) DO NOTHING RETURNING id",
        {user.id, user.fullName, user.email, std::string(emailKey), std::string(passwordHash),
         boost::json::serialize(boost::json::value_from(user.preferences)),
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
    m_connection.exec("UPDATE users SET avatar = ? WHERE id = ?", {std::string(avatar), std::string(id)});
}
