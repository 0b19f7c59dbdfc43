#pragma once

#include <string>

namespace db {
class Connection;
}

// The events the API records inside its writers' transactions, each the payload of the frame the apps
// get (docs/ARCHITECTURE.md, frame table). After the commit the writer wakes the EventRelay.
namespace live_events {

// `favorites_changed` to the user's own sockets: their whole favourite set, in order.
void favoritesChanged(db::Connection& connection, const std::string& userId);
// `place_updated` to every socket: the place's data or photos changed.
void placeUpdated(db::Connection& connection, const std::string& placeId);
// Closes, in every process, the sockets the session opened (4001).
void tokenRevoked(db::Connection& connection, const std::string& tokenHash);

} // namespace live_events
