#pragma once

// A point on the map in degrees: the latitude clamped to [-90, 90], the longitude wrapped into
// [-180, 180), whatever the values it was made from.
struct MapPoint
{
    double latitude = 0;
    double longitude = 0;

    static MapPoint of(double latitude, double longitude);

    bool operator==(const MapPoint&) const = default;
};
