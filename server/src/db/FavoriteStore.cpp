/*
 * Keeps each user's favourite places as rows with a position, read back by position and then by
 * destination id. add() appends at one past the user's highest position, which is 1 when COALESCE
 * finds no rows, and ignores a repeat. moveAll() hands a merged place's favourites to the place it
 * joined.
 */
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

void FavoriteStore::moveAll(std::string_view destinationId, std::string_view intoId)
{
    const std::string from(destinationId);
    const std::string into(intoId);
    // The NOT IN guard skips users who already favour `into`, whose moved row would collide on
    // (user_id, destination_id). The DELETE then drops those leftover rows.
    m_connection.exec("UPDATE favorites SET destination_id = ? WHERE destination_id = ?"
                      " AND user_id NOT IN (SELECT user_id FROM favorites WHERE destination_id = ?)",
                      {into, from, into});
    m_connection.exec("DELETE FROM favorites WHERE destination_id = ?", {from});
}
