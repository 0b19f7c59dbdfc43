/*
 * Checks geo::distanceKm against known great-circle distances and geo::BoundingBox::around against
 * the circle it must enclose. Each distance is checked in both directions to within 1 m, including
 * a zero distance, antipodes and a pair across the antimeridian. The box test samples points
 * inside a 10 km circle on every 5° bearing and requires each to lie in the box, then checks the
 * flags for circles that reach a pole, cover all longitudes or wrap past ±180°.
 */
#include "core/Geo.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GeoTest, DistancesAreGreatCircle)
{
    struct Case
    {
        geo::Point a;
        geo::Point b;
        double km;
    };
    // One degree along the equator is 111.1949 km, so the function works with an Earth radius of
    // about 6371 km (111.1949 × 180 / π).
    const Case cases[] = {
        {{0, 0}, {0, 1}, 111.1949},
        {{3.848, 11.5021}, {4.0511, 9.7679}, 193.6972},     // Yaoundé to Douala
        {{51.5007, -0.1246}, {40.6892, -74.0445}, 5574.8405},
        {{0, 0}, {0, 180}, 20015.0868},                     // antipodes
        {{-17.7, 179.95}, {-17.7, -179.95}, 10.5931},        // across the antimeridian
        {{3.88, 11.5075}, {3.88, 11.5075}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(geo::distanceKm(c.a, c.b), c.km, 0.001) << c.a.lat << "," << c.a.lng;
        EXPECT_NEAR(geo::distanceKm(c.b, c.a), c.km, 0.001);
    }
}

TEST(GeoTest, TheBoxHoldsTheWholeCircle)
{
    const geo::Point centre{3.848, 11.5021};
    const auto box = geo::BoundingBox::around(centre, 10);
    ASSERT_FALSE(box.allLongitudes);
    for (int bearing = 0; bearing < 360; bearing += 5) {
        const double angle = bearing * 3.14159265358979323846 / 180;
        // Points just inside the circle all around it.
        for (double km = 9.99; km > 0; km -= 3.3) {
            // Steps km along the bearing on a flat approximation: degrees of latitude per km, and
            // degrees of longitude per km widened by 1/cos(latitude); any point this rough step
            // puts beyond 10 km is skipped on the next line.
            const geo::Point p{centre.lat + km / 111.1949 * std::cos(angle),
                               centre.lng + km / (111.1949 * std::cos(centre.lat * 3.14159265358979323846 / 180))
                                                * std::sin(angle)};
            if (geo::distanceKm(centre, p) > 10)
                continue;
            EXPECT_GE(p.lat, box.minLat);
            EXPECT_LE(p.lat, box.maxLat);
            EXPECT_GE(p.lng, box.minLng);
            EXPECT_LE(p.lng, box.maxLng);
        }
    }

    EXPECT_TRUE(geo::BoundingBox::around({89.9, 0}, 50).allLongitudes) << "reaches the pole";
    EXPECT_TRUE(geo::BoundingBox::around({0, 0}, 15000).allLongitudes);
    const auto wrapped = geo::BoundingBox::around({-17.7, 179.99}, 30);
    EXPECT_TRUE(wrapped.crossesAntimeridian);
    // After wrapping, the east edge lies just past -180 and the west edge just below 180, so
    // minLng is greater than maxLng here.
    EXPECT_LT(wrapped.maxLng, -179.5);
    EXPECT_GT(wrapped.minLng, 179.5);
}
