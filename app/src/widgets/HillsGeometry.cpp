/*
 * Holds the two hill outlines in unit-box coordinates, each built once as a function-local static,
 * and turns an outline into a closed path for a given size.
 */
#include "HillsGeometry.h"

namespace HillsGeometry {

const Outline& backHill()
{
    static const Outline outline{{0.0, 0.55},
                                 {{{{0.15, 0.15}, {0.32, 0.5}},
                                   {{0.5, 0.9}, {0.66, 0.4}},
                                   {{0.82, 0.05}, {1.0, 0.5}}}}};
    return outline;
}

const Outline& frontHill()
{
    static const Outline outline{{0.0, 0.8},
                                 {{{{0.22, 0.45}, {0.45, 0.78}},
                                   {{0.68, 1.05}, {0.85, 0.7}},
                                   {{0.94, 0.55}, {1.0, 0.68}}}}};
    return outline;
}

QPainterPath path(const Outline& outline, const QSizeF& box)
{
    // Each fraction is multiplied by the box size: in a 400 × 100 box the back hill starts at (0,
    // 55).
    const auto scaled = [&box](const QPointF& p) { return QPointF(p.x() * box.width(), p.y() * box.height()); };
    QPainterPath result(scaled(outline.start));
    for (const Curve& curve : outline.curves)
        result.quadTo(scaled(curve.control), scaled(curve.end));
    // Both outlines start at x 0 and end their last curve at x 1.0, so this line runs straight
    // down the right edge; closeSubpath then returns from the bottom-left corner up to the start.
    result.lineTo(box.width(), box.height());
    result.lineTo(0.0, box.height());
    result.closeSubpath();
    return result;
}

}   // namespace HillsGeometry
