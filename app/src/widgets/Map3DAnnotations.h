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
//   {"layers": [{"id", "source": <GeoJSON source> | <id of an earlier entry>, "layer": <MapLibre layer
//                without id/source>}, ...],
//    "labels": [{"stopIndex", "text", "coordinates": [lng, lat], "size", "colour", "haloColour",
//                "haloWidth"}, ...],
//    "clusters": {"source", "size", "colour", "haloColour", "haloWidth"}   (grouped markers only)}
// Layers come in drawing order (route under the markers, the user's position on top); an entry whose
// source is a text draws from the source another entry brought. Labels are drawn by the page as HTML
// over the circles: the satellite and plain styles have no glyphs of their own, and the page's fonts
// (colour emoji among them) draw any label with no request leaving the machine. A dark halo keeps the
// white text readable where it spills over a light ground.
//
// Grouped markers (the city map, with many places): the markers' source is clustered by MapLibre, a
// circle layer draws each group, "clusters" tells the page to write each group's count as HTML with the
// given look and to show a marker's label only while its marker stands alone.
namespace Map3DAnnotations {

inline constexpr char routeColour[] = "#2563eb";
inline constexpr double routeWidth = 4;
inline constexpr double routeOpacity = 0.85;
inline constexpr double markerRadius = 14;
inline constexpr char strokeColour[] = "#ffffff";
inline constexpr double markerStrokeWidth = 2;
inline constexpr double labelSize = 13;
inline constexpr char labelColour[] = "#ffffff";
inline constexpr char labelHaloColour[] = "rgba(17, 24, 39, 0.9)";
inline constexpr double labelHaloWidth = 2;
inline constexpr double userRadius = 9;
inline constexpr double userStrokeWidth = 3;

// Markers closer than this many pixels group, up to this zoom; from the next zoom on every place
// stands alone, even two at the very same point.
inline constexpr double clusterRadius = 56;
inline constexpr double clusterMaxZoom = 16;
inline constexpr char clusterColour[] = "#334155";
// A group's circle grows with its count: this radius below 10 places, then at 10 and at 50.
inline constexpr double clusterRadii[] = {18, 22, 26};

inline constexpr char routeLayer[] = "kolavia-route";
inline constexpr char markersLayer[] = "kolavia-markers";
inline constexpr char clustersLayer[] = "kolavia-clusters";
inline constexpr char userLayer[] = "kolavia-user";

// "#rrggbb" in lower case; the alpha is dropped, so a see-through colour is drawn opaque.
QString hexColour(const QColor& colour);

// The whole drawing; `user` invalid when there is no user position. A route of fewer than two points
// draws no line; markers without a readable position draw nothing but keep their index. `clustered`
// groups crowded markers into counts.
QJsonObject drawing(const QList<Map3DStop>& stops, const QList<QGeoCoordinate>& route, const QGeoCoordinate& user,
                    bool clustered = false);

// Whether a source or layer id of the map is one the drawing brought (as opposed to the style's own).
bool isDrawingId(const QString& id);

}   // namespace Map3DAnnotations
