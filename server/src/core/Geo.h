#pragma once

// Great-circle geometry on a sphere of the Earth's mean radius (6371 km).
namespace geo {

struct Point
{
    double lat = 0;   // degrees
    double lng = 0;   // degrees
};

// Haversine distance in kilometres.
double distanceKm(Point a, Point b);

// The smallest latitude/longitude box holding every point within the radius of the centre, for
// narrowing a search with ordinary indexes before the exact distance is computed.
struct BoundingBox
{
    double minLat = -90;
    double maxLat = 90;
    bool allLongitudes = true;   // the circle reaches a pole, or spans all longitudes
    double minLng = -180;
    double maxLng = 180;
    bool crossesAntimeridian = false;   // then the box is lng >= minLng OR lng <= maxLng

    static BoundingBox around(Point centre, double radiusKm);
};

} // namespace geo
