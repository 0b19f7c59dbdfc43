#include "db/FavoriteStore.h"

std::vector<std::string> FavoriteStore::destinationIds(std::string_view userId)
{
    std::vector<std::string> ids;
    for (const db::Row& row : m_connection.query(
             "SELECT destination_id FROM favorites WHERE user_id = ? ORDER BY position, destination_id",
             {std::string(userId)}))
        ids.push_back(row.text(0));
    return ids;
}

void FavoriteStore::add(std::string_view userId, std::string_view destinationId, std::int64_t now)
{
    // The SELECT needs its WHERE clause: without one SQLite would read ON CONFLICT as a join's ON.
    m_connection.exec(
        "INSERT INTO favorites (user_id, destination_id, created_at, position)"
        " SELECT ?, ?, ?, COALESCE(MAX(position), 0) + 1 FROM favorites WHERE user_id = ?"
        " ON CONFLICT (user_id, destination_id) DO NOTHING",
        {std::string(userId), std::string(destinationId), now, std::string(userId)});
}

void FavoriteStore::remove(std::string_view userId, std::string_view destinationId)
{
    m_connection.exec("DELETE FROM favorites WHERE user_id = ? AND destination_id = ?",
                      {std::string(userId), std::string(destinationId)});
}
