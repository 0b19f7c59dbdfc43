#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

// Where the globe-and-car loader draws its parts in a box of the given size, at animation time t
// (0 to 1, one lap). Pure functions so the drawing can be checked without painting.
namespace GlobeCarGeometry {

struct CarPose
{
    QPointF centre;
    double rotation = 0.0;   // radians, clockwise on screen
    bool inFront = false;    // on the lower half of the orbit, in front of the globe
};

struct CarShape
{
    QRectF body;
    double bodyRadius = 0.0;
    QRectF cabin;
    double cabinRadius = 0.0;
    QPointF rearWheel;
    QPointF frontWheel;
    double wheelRadius = 0.0;
};

double globeRadius(const QSizeF& box);
double strokeWidth(const QSizeF& box);

// Widths of the three meridian ellipses; each is as high as the globe.
std::array<double, 3> meridianWidths(const QSizeF& box);

CarPose carPose(double t, const QSizeF& box);

// The car around its own centre, its length along x and its roof toward negative y.
CarShape carShape(const QSizeF& box);

// Opacity of the car colour: full in front of the globe, dimmed behind it.
double carOpacity(const CarPose& pose);

}   // namespace GlobeCarGeometry
