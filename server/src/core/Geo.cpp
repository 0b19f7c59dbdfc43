/*
 * Computes great-circle distances with the haversine formula, and the latitude/longitude box
 * around a search circle. around() turns the radius into an arc angle, widens latitude by that
 * angle, and widens longitude by the angle's spread at the centre's latitude. It drops the
 * longitude bound when the circle reaches a pole or would span every longitude, and wraps a bound
 * that passes ±180.
 */
#include "core/Geo.h"

#include "core/Settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geo {

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// Keeps points that lie on the circle itself inside the box despite rounding.
constexpr double marginDegrees = 1e-9;

double radians(double degrees)
{
    return degrees / degreesPerRadian;
}

} // namespace

double distanceKm(Point a, Point b)
{
    const double dLat = radians(b.lat - a.lat);
    const double dLng = radians(b.lng - a.lng);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                   + std::cos(radians(a.lat)) * std::cos(radians(b.lat)) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Clamping keeps rounding from pushing sqrt(h) above 1, which would make asin undefined for
    // nearly antipodal points.
    return 2 * constants::earthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

BoundingBox BoundingBox::around(Point centre, double radiusKm)
{
    const double angle = radiusKm / constants::earthRadiusKm;   // radians of arc
    BoundingBox box;
    box.minLat = centre.lat - angle * degreesPerRadian - marginDegrees;
    box.maxLat = centre.lat + angle * degreesPerRadian + marginDegrees;
    // Once the box touches a pole every longitude is reachable, so allLongitudes stays true and
    // only latitude is clamped.
    if (box.minLat <= -90 || box.maxLat >= 90) {
        box.minLat = std::max(box.minLat, -90.0);
        box.maxLat = std::min(box.maxLat, 90.0);
        return box;
    }
    // For example, 100 km at latitude 60°: the angle is about 0.0157 rad, divided by cos 60° it is
    // about 0.0314, and asin of that gives a spread of about 1.8°.
    const double spread = std::asin(std::sin(angle) / std::cos(radians(centre.lat))) * degreesPerRadian
                        + marginDegrees;
    if (spread >= 180)
        return box;
    box.allLongitudes = false;
    box.minLng = centre.lng - spread;
    box.maxLng = centre.lng + spread;
    // For example, centre longitude 179 with a spread of 2 gives a maxLng of 181, wrapped to -179,
    // so the box is lng >= 177 or lng <= -179.
    if (box.minLng < -180) {
        box.minLng += 360;
        box.crossesAntimeridian = true;
    } else if (box.maxLng > 180) {
        box.maxLng -= 360;
        box.crossesAntimeridian = true;
    }
    return box;
}

} // namespace geo
