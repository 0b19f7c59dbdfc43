#pragma once

#include <QColor>
#include <QGeoCoordinate>
#include <QList>
#include <QString>
#include <QVariant>

// One marker of the map: where it stands, the text drawn inside it (a number, a short name or an
// emoji) and its fill. Screens hand markers to QML as {latitude, longitude, label, color}.
struct Map3DStop
{
    QGeoCoordinate position;   // invalid when the marker's position could not be read: it is not drawn
    QString label;
    QColor colour;

    // A marker as QML gives it; `color` may be a colour value or a colour name ("#rrggbb",
    // "#aarrggbb"). A missing or unreadable colour falls back to the route's blue.
    static Map3DStop fromVariant(const QVariant& value);
    // Every marker of a QML list, in list order (their indexes are the markers' indexes).
    static QList<Map3DStop> listFromVariant(const QVariantList& values);
    // A map point {latitude, longitude}; invalid when absent or not finite.
    static QGeoCoordinate pointFromVariant(const QVariant& value);
    // The readable points of a QML list, in order.
    static QList<QGeoCoordinate> pointsFromVariant(const QVariantList& values);

    bool operator==(const Map3DStop&) const = default;
};
