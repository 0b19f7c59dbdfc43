#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <array>

// The two hills along the bottom of the sign-in frame, as outlines in fractions of their box
// (x of the width, y of the height, y growing downward).
namespace HillsGeometry {

struct Curve
{
    QPointF control;
    QPointF end;
};

struct Outline
{
    QPointF start;
    std::array<Curve, 3> curves;
};

const Outline& backHill();
const Outline& frontHill();

// The outline scaled to `box`, closed down along the right edge, the bottom and back up.
QPainterPath path(const Outline& outline, const QSizeF& box);

}   // namespace HillsGeometry
