#pragma once

#include "widgets/Map3DStop.h"

#include <QGeoCoordinate>
#include <QJsonObject>
#include <QList>

#include <optional>

// Where the map looks, decided here and applied by the page as a camera move:
//   {"method": "jumpTo" | "easeTo" | "fitBounds", "options": {...}, "bounds": [[w, s], [e, n]] (fitBounds)}
// with MapLibre's option names (center as [lng, lat], zoom, bearing, pitch).
namespace Map3DCamera {

inline constexpr double defaultLatitude = 3.848;   // the centre of Yaoundé
inline constexpr double defaultLongitude = 11.5021;
inline constexpr double initialZoom = 15;
inline constexpr double focusZoom = 16;
inline constexpr double tiltedPitch = 55;
inline constexpr double fitPadding = 48;   // pixels kept free around a fitted box
// A label is centred on its marker and may be wider than the circle: the sides of a fitted box keep
// half the widest label free, plus this margin, so no label is cut by the map's edge. Its width is
// estimated from the label size: an average letter of the bold label font, and an emoji as a square
// and a bit. No side ever takes more than `maxLabelPadding`, so a long label cannot squeeze the box.
inline constexpr double labelMargin = 12;
inline constexpr double letterWidthEm = 0.7;
inline constexpr double emojiWidthEm = 1.25;
inline constexpr double maxLabelPadding = 120;
// A tapped group opens at the zoom where it splits, never closer than this.
inline constexpr double maxZoom = 20;

// The camera as the page last reported it.
struct View
{
    QGeoCoordinate target;
    double zoom = initialZoom;
    double bearing = 0;
};

// The map's first camera: the first marker, else the user, else the centre of Yaoundé; zoom 15,
// bearing 0, tilted or flat.
QJsonObject initial(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted);
// The pixels a label takes across, as the page draws it at `Map3DAnnotations::labelSize`.
double labelWidth(const QString& label);
// The move that shows every marker and the user: none for nothing to show; zoom 16 on a single point;
// otherwise the bounding box (never closer than zoom 16, for points that all coincide), with room for
// the widest label on the left and right, kept clear of the `bottomInset` pixels that the screen covers
// with its own controls.
std::optional<QJsonObject> fit(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted,
                               int bottomInset = 0);
// The move of the tilt switch: the reported view (when there is none: the first marker, else the user,
// else the centre of Yaoundé, at zoom 16, bearing 0) with the new tilt.
QJsonObject tiltSwitch(const std::optional<View>& reported, const QList<Map3DStop>& stops,
                       const QGeoCoordinate& user, bool tilted);
// The move of a tap on a group of markers: centred on the group, at `expansionZoom` (where MapLibre
// splits it) with the reported bearing and the current tilt. None when the page's figures are not a
// place and a zoom.
std::optional<QJsonObject> clusterExpansion(const QGeoCoordinate& centre, double expansionZoom,
                                            const std::optional<View>& reported, bool tilted);

}   // namespace Map3DCamera
