#include "widgets/Map3DAnnotations.h"

#include <QJsonArray>

namespace Map3DAnnotations {

namespace {

// GeoJSON writes longitude first.
QJsonArray lngLat(const QGeoCoordinate& point)
{
    return {point.longitude(), point.latitude()};
}

QJsonObject feature(const QJsonObject& geometry, const QJsonObject& properties = {})
{
    return {{QStringLiteral("type"), QStringLiteral("Feature")},
            {QStringLiteral("geometry"), geometry},
            {QStringLiteral("properties"), properties}};
}

QJsonObject geoJsonSource(const QJsonArray& features)
{
    return {{QStringLiteral("type"), QStringLiteral("geojson")},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                                 {QStringLiteral("features"), features}}}};
}

QJsonObject layerEntry(const char* id, const QJsonArray& features, const QJsonObject& layer)
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("source"), geoJsonSource(features)},
            {QStringLiteral("layer"), layer}};
}

QJsonObject circleLayer(const QJsonValue& colour, double radius, double strokeWidth)
{
    return {{QStringLiteral("type"), QStringLiteral("circle")},
            {QStringLiteral("paint"),
             QJsonObject{{QStringLiteral("circle-radius"), radius},
                         {QStringLiteral("circle-color"), colour},
                         {QStringLiteral("circle-stroke-color"), QString::fromLatin1(strokeColour)},
                         {QStringLiteral("circle-stroke-width"), strokeWidth}}}};
}

QJsonObject routeEntry(const QList<QGeoCoordinate>& route)
{
    QJsonArray coordinates;
    for (const QGeoCoordinate& point : route)
        coordinates << lngLat(point);
    const QJsonObject line{{QStringLiteral("type"), QStringLiteral("LineString")},
                           {QStringLiteral("coordinates"), coordinates}};
    const QJsonObject layer{
        {QStringLiteral("type"), QStringLiteral("line")},
        {QStringLiteral("layout"), QJsonObject{{QStringLiteral("line-join"), QStringLiteral("round")},
                                               {QStringLiteral("line-cap"), QStringLiteral("round")}}},
        {QStringLiteral("paint"), QJsonObject{{QStringLiteral("line-color"), QString::fromLatin1(routeColour)},
                                              {QStringLiteral("line-width"), routeWidth},
                                              {QStringLiteral("line-opacity"), routeOpacity}}}};
    return layerEntry(routeLayer, {feature(line)}, layer);
}

QJsonObject point(const QGeoCoordinate& position)
{
    return {{QStringLiteral("type"), QStringLiteral("Point")}, {QStringLiteral("coordinates"), lngLat(position)}};
}

}   // namespace

QString hexColour(const QColor& colour)
{
    return colour.toRgb().name(QColor::HexRgb).toLower();
}

QJsonObject drawing(const QList<Map3DStop>& stops, const QList<QGeoCoordinate>& route, const QGeoCoordinate& user)
{
    QJsonArray layers;
    if (route.size() >= 2)
        layers << routeEntry(route);

    QJsonArray markers;
    QJsonArray labels;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const Map3DStop& stop = stops.at(i);
        if (!stop.position.isValid())
            continue;
        const int index = int(i);
        markers << feature(point(stop.position), {{QStringLiteral("stopIndex"), index},
                                                  {QStringLiteral("colour"), hexColour(stop.colour)}});
        labels << QJsonObject{{QStringLiteral("stopIndex"), index},
                              {QStringLiteral("text"), stop.label},
                              {QStringLiteral("coordinates"), lngLat(stop.position)},
                              {QStringLiteral("size"), labelSize},
                              {QStringLiteral("colour"), QString::fromLatin1(labelColour)}};
    }
    if (!markers.isEmpty()) {
        const QJsonArray colourOfEach{QStringLiteral("get"), QStringLiteral("colour")};
        layers << layerEntry(markersLayer, markers, circleLayer(colourOfEach, markerRadius, markerStrokeWidth));
    }

    if (user.isValid())
        layers << layerEntry(userLayer, {feature(point(user))},
                             circleLayer(QString::fromLatin1(routeColour), userRadius, userStrokeWidth));

    return {{QStringLiteral("layers"), layers}, {QStringLiteral("labels"), labels}};
}

}   // namespace Map3DAnnotations
