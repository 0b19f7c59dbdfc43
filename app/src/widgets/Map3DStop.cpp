/*
 * Turns the loosely typed values QML hands over into markers and map points. Each value is
 * unwrapped from a map or a wrapped JS value. Numbers must convert and be finite, and colours fall
 * back to the route colour. A point missing a coordinate comes out invalid: the marker list keeps
 * such markers in place so indexes still match, while the point list drops them.
 */
#include "widgets/Map3DStop.h"

#include "widgets/Map3DAnnotations.h"

#include <QJSValue>
#include <QVariantMap>

#include <cmath>

namespace {

// A number that is really one: QML hands over undefined and strings as well.
std::optional<double> finiteNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// QML hands a JS object over as a map, or still wrapped as a JS value when it came through a `var`.
QVariantMap fieldsOf(const QVariant& value)
{
    // Unwrapped first so a `var` object yields its fields; a value that is neither gives an empty
    // map, so every field lookup yields an invalid variant.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toMap();
    return value.toMap();
}

QColor colourFrom(const QVariant& value)
{
    QColor colour;
    if (value.metaType() == QMetaType::fromType<QColor>())
        colour = value.value<QColor>();
    else if (value.metaType() == QMetaType::fromType<QString>())
        colour = QColor::fromString(value.toString());
    // Any other type, an unknown name or a missing field leaves the colour invalid, so all of them
    // take the route colour.
    return colour.isValid() ? colour : QColor(QString::fromLatin1(Map3DAnnotations::routeColour));
}

}   // namespace

Map3DStop Map3DStop::fromVariant(const QVariant& value)
{
    const QVariantMap fields = fieldsOf(value);
    // A marker with an unreadable position is still returned, with an invalid position, so it
    // keeps its index.
    return {pointFromVariant(value), fields.value(QStringLiteral("label")).toString(),
            colourFrom(fields.value(QStringLiteral("color")))};
}

QList<Map3DStop> Map3DStop::listFromVariant(const QVariantList& values)
{
    QList<Map3DStop> stops;
    stops.reserve(values.size());
    for (const QVariant& value : values)
        stops << fromVariant(value);
    return stops;
}

QGeoCoordinate Map3DStop::pointFromVariant(const QVariant& value)
{
    const QVariantMap fields = fieldsOf(value);
    const auto latitude = finiteNumber(fields.value(QStringLiteral("latitude")));
    const auto longitude = finiteNumber(fields.value(QStringLiteral("longitude")));
    if (!latitude || !longitude)
        return {};
    return QGeoCoordinate(*latitude, *longitude);
}

QList<QGeoCoordinate> Map3DStop::pointsFromVariant(const QVariantList& values)
{
    QList<QGeoCoordinate> points;
    for (const QVariant& value : values) {
        const QGeoCoordinate point = pointFromVariant(value);
        // QGeoCoordinate also counts an out-of-range latitude such as 95 as invalid, so such
        // points are dropped as well.
        if (point.isValid())
            points << point;
    }
    return points;
}
