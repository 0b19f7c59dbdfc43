#pragma once

#include "db/Connection.h"

#include <string>
#include <string_view>
#include <vector>

// The favorites table: one row per user and favourite place, numbered in the order they were added.
class FavoriteStore
{
public:
    explicit FavoriteStore(db::Connection& connection) : m_connection(connection) {}

    std::vector<std::string> destinationIds(std::string_view userId);   // in the order added
    void add(std::string_view userId, std::string_view destinationId, std::int64_t now);   // kept when there
    void remove(std::string_view userId, std::string_view destinationId);
    // Every user's favourite `destinationId` becomes `intoId`, in its place in the list; a user who
    // had both keeps `intoId` where it was.
    void moveAll(std::string_view destinationId, std::string_view intoId);

private:
    db::Connection& m_connection;
};
