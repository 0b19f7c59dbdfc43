#include "services/MapPoint.h"

#include <algorithm>
#include <cmath>

MapPoint MapPoint::of(double latitude, double longitude)
{
    // Wrapping a longitude that is already in range would change its last digits (+180 then -180).
    if (longitude < -180 || longitude >= 180) {
        // A modulo that stays positive for negative values.
        double wrapped = std::fmod(longitude + 180, 360);
        if (wrapped < 0)
            wrapped += 360;
        longitude = wrapped - 180;
    }
    return MapPoint{std::clamp(latitude, -90.0, 90.0), longitude};
}
