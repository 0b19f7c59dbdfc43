/*
 * Records live events through the caller's connection, each with its type, the user it is for (an
 * empty string when it concerns everyone), a serialised JSON payload and the current Unix time.
 */
#include "api/LiveEvents.h"

#include "core/Clock.h"
#include "db/EventStore.h"
#include "db/FavoriteStore.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_from.hpp>

namespace json = boost::json;

namespace live_events {

void favoritesChanged(db::Connection& connection, const std::string& userId)
{
    // The ids are read on the same connection, so inside the caller's transaction they already
    // include the change just made.
    const auto ids = FavoriteStore(connection).destinationIds(userId);
    db::EventStore(connection).record("favorites_changed", userId,
                                      json::serialize(json::object{{"ids", json::value_from(ids)}}), unixNow());
}

void placeUpdated(db::Connection& connection, const std::string& placeId)
{
    db::EventStore(connection).record("place_updated", "", json::serialize(json::object{{"id", placeId}}), unixNow());
}

void tokenRevoked(db::Connection& connection, const std::string& tokenHash)
{
    db::EventStore(connection).record("token_revoked", "", json::serialize(json::object{{"token_hash", tokenHash}}),
                                      unixNow());
}

} // namespace live_events
