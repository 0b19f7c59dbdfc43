/*
 * Derives every measure of the loader from the box width, so the drawing scales with the item;
 * only the orbit's centre also uses the height. GlobeCarPainter calls these functions on each
 * paint with its current size and t.
 */
#include "GlobeCarGeometry.h"

#include <cmath>
#include <numbers>

namespace GlobeCarGeometry {

namespace {
constexpr double kGlobeRadius = 0.32;       // of the width
constexpr double kStroke = 0.012;           // of the width
constexpr double kOrbitRadius = 0.44;       // of the width
constexpr double kOrbitFlattening = 0.55;   // vertical over horizontal radius
constexpr double kCarLength = 0.16;         // of the width
constexpr double kCarHeight = 0.42;         // of the car's length
constexpr double kBehindOpacity = 0.45;
}   // namespace

double globeRadius(const QSizeF& box)
{
    return kGlobeRadius * box.width();
}

double strokeWidth(const QSizeF& box)
{
    return kStroke * box.width();
}

std::array<double, 3> meridianWidths(const QSizeF& box)
{
    const double diameter = 2.0 * globeRadius(box);
    return {0.32 * diameter, 0.68 * diameter, 0.34 * diameter};
}

CarPose carPose(double t, const QSizeF& box)
{
    // Turns t into an angle that starts at the top: t = 0 gives theta -π/2, the top of the
    // flattened orbit, and t = 0.5 gives the bottom. A box 100 wide gives an orbit with radii 44
    // across and 24.2 down.
    const double theta = 2.0 * std::numbers::pi * t - std::numbers::pi / 2.0;
    const double radius = kOrbitRadius * box.width();
    CarPose pose;
    pose.centre = QPointF(box.width() / 2.0 + radius * std::cos(theta),
                          box.height() / 2.0 + radius * kOrbitFlattening * std::sin(theta));
    // The angle of the orbit's tangent (-sin θ, 0.55 cos θ) in the direction of travel, so the
    // car's nose points forward; at t = 0 it is 0, facing +x.
    pose.rotation = std::atan2(kOrbitFlattening * std::sin(theta + std::numbers::pi / 2.0),
                               std::cos(theta + std::numbers::pi / 2.0));
    // With y growing downward, the lower half of the orbit is where sin θ ≥ 0, so t from 0.25 to
    // 0.75 counts as in front.
    pose.inFront = std::sin(theta) >= 0.0;
    return pose;
}

CarShape carShape(const QSizeF& box)
{
    // For a box 100 wide the car is 16 long and 6.72 high. The cabin sits slightly rearward and
    // rises above the body's top, and the wheel centres lie on the body's bottom edge.
    const double s = kCarLength * box.width();
    const double a = kCarHeight * s;
    CarShape shape;
    shape.body = QRectF(-s / 2.0, -a / 2.0, s, a);
    shape.bodyRadius = 0.4 * a;
    const QPointF cabinCentre(-0.05 * s, -0.55 * a);
    shape.cabin = QRectF(cabinCentre.x() - 0.25 * s, cabinCentre.y() - 0.275 * a, 0.5 * s, 0.55 * a);
    shape.cabinRadius = 0.25 * a;
    shape.rearWheel = QPointF(-0.28 * s, 0.5 * a);
    shape.frontWheel = QPointF(0.28 * s, 0.5 * a);
    shape.wheelRadius = 0.22 * a;
    return shape;
}

double carOpacity(const CarPose& pose)
{
    return pose.inFront ? 1.0 : kBehindOpacity;
}

}   // namespace GlobeCarGeometry
