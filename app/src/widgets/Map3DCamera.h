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
// The move that shows every marker and the user: none for nothing to show; zoom 16 on a single point;
// otherwise the bounding box (never closer than zoom 16, for points that all coincide), kept clear of
// the `bottomInset` pixels that the screen covers with its own controls.
std::optional<QJsonObject> fit(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted,
                               int bottomInset = 0);
// The move of the tilt switch: the reported view (when there is none: the first marker, else the user,
// else the centre of Yaoundé, at zoom 16, bearing 0) with the new tilt.
QJsonObject tiltSwitch(const std::optional<View>& reported, const QList<Map3DStop>& stops,
                       const QGeoCoordinate& user, bool tilted);

}   // namespace Map3DCamera
