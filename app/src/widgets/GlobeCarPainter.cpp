/*
 * Paints the loader whenever Qt Quick asks, from the shapes GlobeCarGeometry computes for the
 * item's current size and t. Each setter ignores an unchanged value; otherwise it emits its signal
 * and calls update() to schedule a repaint.
 */
#include "GlobeCarPainter.h"

#include "GlobeCarGeometry.h"

#include <QPainter>

#include <numbers>

namespace {
constexpr double kGlobeFillOpacity = 0.16;
constexpr double kGlobeStrokeOpacity = 0.55;
constexpr double kWheelOpacity = 0.9;

// Multiplies the colour's own alpha instead of replacing it, so a colour that is already half
// transparent stays half as opaque under every factor.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
}   // namespace

GlobeCarPainter::GlobeCarPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GlobeCarPainter::setT(qreal t)
{
    // Adding 1 to both values lets qFuzzyCompare, which cannot compare against 0, also treat tiny
    // differences around 0 as equal.
    if (qFuzzyCompare(1.0 + t, 1.0 + m_t))
        return;
    m_t = t;
    Q_EMIT tChanged();
    update();
}

void GlobeCarPainter::setGlobeColor(const QColor& color)
{
    if (color == m_globeColor)
        return;
    m_globeColor = color;
    Q_EMIT globeColorChanged();
    update();
}

void GlobeCarPainter::setCarColor(const QColor& color)
{
    if (color == m_carColor)
        return;
    m_carColor = color;
    Q_EMIT carColorChanged();
    update();
}

void GlobeCarPainter::paint(QPainter* painter)
{
    namespace G = GlobeCarGeometry;
    const QSizeF box = size();
    const QPointF centre(box.width() / 2.0, box.height() / 2.0);
    const double radius = G::globeRadius(box);
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(m_globeColor, kGlobeFillOpacity));
    painter->drawEllipse(centre, radius, radius);

    // The outline and the three meridian ellipses share one pen; each meridian has the globe's
    // full height, a narrower width, and the same centre.
    painter->setPen(QPen(withOpacity(m_globeColor, kGlobeStrokeOpacity), G::strokeWidth(box)));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(centre, radius, radius);
    for (const double width : G::meridianWidths(box))
        painter->drawEllipse(centre, width / 2.0, radius);

    const G::CarPose pose = G::carPose(m_t, box);
    const G::CarShape car = G::carShape(box);
    // The car is always painted after the globe, so being behind it is shown only by the dimmer
    // colour from carOpacity.
    const QColor paint = withOpacity(m_carColor, G::carOpacity(pose));
    painter->save();
    painter->translate(pose.centre);
    // QPainter::rotate takes degrees while the pose gives radians; translating first makes the car
    // turn about its own centre.
    painter->rotate(pose.rotation * 180.0 / std::numbers::pi);
    painter->setPen(Qt::NoPen);
    painter->setBrush(paint);
    painter->drawRoundedRect(car.body, car.bodyRadius, car.bodyRadius);
    painter->drawRoundedRect(car.cabin, car.cabinRadius, car.cabinRadius);
    // The wheels take 90 % of the car's colour after dimming, so behind the globe they end at 0.45
    // × 0.9 of the car colour's alpha.
    painter->setBrush(withOpacity(paint, kWheelOpacity));
    painter->drawEllipse(car.rearWheel, car.wheelRadius, car.wheelRadius);
    painter->drawEllipse(car.frontWheel, car.wheelRadius, car.wheelRadius);
    painter->restore();
}
