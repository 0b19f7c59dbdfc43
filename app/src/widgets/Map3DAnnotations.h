#pragma once

#include "widgets/Map3DStop.h"

#include <QGeoCoordinate>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the map draws over its style, decided here and only applied by the page: the route line, one
// circle per marker carrying its `stopIndex`, the markers' labels and the user's position.
//
// The drawing document:
//   {"layers": [{"id", "source": <GeoJSON source>, "layer": <MapLibre layer without id/source>}, ...],
//    "labels": [{"stopIndex", "text", "coordinates": [lng, lat], "size", "colour"}, ...]}
// Layers come in drawing order (route under the markers, the user's position on top). Labels are drawn
// by the page as HTML over the circles: the satellite style has no glyphs of its own, and the page's
// fonts (colour emoji among them) draw any label with no request leaving the machine.
namespace Map3DAnnotations {

inline constexpr char routeColour[] = "#2563eb";
inline constexpr double routeWidth = 4;
inline constexpr double routeOpacity = 0.85;
inline constexpr double markerRadius = 14;
inline constexpr char strokeColour[] = "#ffffff";
inline constexpr double markerStrokeWidth = 2;
inline constexpr double labelSize = 13;
inline constexpr char labelColour[] = "#ffffff";
inline constexpr double userRadius = 9;
inline constexpr double userStrokeWidth = 3;

inline constexpr char routeLayer[] = "kolavia-route";
inline constexpr char markersLayer[] = "kolavia-markers";
inline constexpr char userLayer[] = "kolavia-user";

// "#rrggbb" in lower case; the alpha is dropped, so a see-through colour is drawn opaque.
QString hexColour(const QColor& colour);

// The whole drawing; `user` invalid when there is no user position. A route of fewer than two points
// draws no line; markers without a readable position draw nothing but keep their index.
QJsonObject drawing(const QList<Map3DStop>& stops, const QList<QGeoCoordinate>& route, const QGeoCoordinate& user);

}   // namespace Map3DAnnotations
