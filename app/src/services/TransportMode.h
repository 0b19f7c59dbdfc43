#pragma once

#include <QList>
#include <QString>

#include <optional>

class AppStrings;

// The three kinds of travel a route is asked for, in the order the screens offer them.
enum class TransportMode { Walk, Bike, Car };

namespace TransportModes {

QList<TransportMode> all();
// "walk", "bike", "car": how QML names a mode.
QString key(TransportMode mode);
std::optional<TransportMode> fromKey(const QString& key);
// The word of the routing request's profile and the server's service for this kind of travel
// (/routed-{service}/route/v1/{profile}/...).
QString profileWord(TransportMode mode);
QString serviceWord(TransportMode mode);
QString label(TransportMode mode, const AppStrings& strings);
// A Material Icons name.
QString icon(TransportMode mode);

}   // namespace TransportModes
