/*
 * Builds the drawing document that the page lays over the map style: GeoJSON sources with MapLibre
 * layer bodies for the route, the markers and the user, plus label descriptions that the page
 * draws as HTML. The helpers in the unnamed namespace assemble features, sources and layer bodies.
 * drawing() appends them in drawing order (route, markers, clusters, user), so each later entry
 * stacks above the earlier ones. When grouping is on, the markers' entry is rewritten into a
 * clustered source, and a second layer reads that source by its entry id.
 */
#include "widgets/Map3DAnnotations.h"

#include <QJsonArray>

namespace Map3DAnnotations {

namespace {

// GeoJSON writes longitude first.
QJsonArray lngLat(const QGeoCoordinate& point)
{
    return {point.longitude(), point.latitude()};
}

// Properties default to an empty object. Markers put `stopIndex` and `colour` here, so the layer's
// expressions can read them per feature.
QJsonObject feature(const QJsonObject& geometry, const QJsonObject& properties = {})
{
    return {{QStringLiteral("type"), QStringLiteral("Feature")},
            {QStringLiteral("geometry"), geometry},
            {QStringLiteral("properties"), properties}};
}

// Each entry brings its own inline FeatureCollection, so one entry is one source plus one layer.
QJsonObject geoJsonSource(const QJsonArray& features)
{
    return {{QStringLiteral("type"), QStringLiteral("geojson")},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                                 {QStringLiteral("features"), features}}}};
}

// The id is what another entry gives as its `source` text to draw from this entry's source.
QJsonObject layerEntry(const char* id, const QJsonArray& features, const QJsonObject& layer)
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("source"), geoJsonSource(features)},
            {QStringLiteral("layer"), layer}};
}

// Colour and radius are JSON values, so each can be a literal or a MapLibre expression. The
// markers pass ["get", "colour"] and the groups pass a step over `point_count`. The stroke is
// always `strokeColour`.
QJsonObject circleLayer(const QJsonValue& colour, const QJsonValue& radius, double strokeWidth)
{
    return {{QStringLiteral("type"), QStringLiteral("circle")},
            {QStringLiteral("paint"),
             QJsonObject{{QStringLiteral("circle-radius"), radius},
                         {QStringLiteral("circle-color"), colour},
                         {QStringLiteral("circle-stroke-color"), QString::fromLatin1(strokeColour)},
                         {QStringLiteral("circle-stroke-width"), strokeWidth}}}};
}

// Points keep their order, and each becomes a [lng, lat] pair.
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
    // The whole route is one LineString feature.
    return layerEntry(routeLayer, {feature(line)}, layer);
}

QJsonObject point(const QGeoCoordinate& position)
{
    return {{QStringLiteral("type"), QStringLiteral("Point")}, {QStringLiteral("coordinates"), lngLat(position)}};
}

// The look of the page's HTML texts: white, with a dark halo for the part that spills over the ground.
QJsonObject textLook()
{
    return {{QStringLiteral("size"), labelSize},
            {QStringLiteral("colour"), QString::fromLatin1(labelColour)},
            {QStringLiteral("haloColour"), QString::fromLatin1(labelHaloColour)},
            {QStringLiteral("haloWidth"), labelHaloWidth}};
}

// Only the markers that stand alone: a group is drawn by its own layer.
QJsonObject groupedMarkers(QJsonObject entry)
{
    // value().toObject() hands back copies, so the nested source and layer are edited apart from
    // `entry`.
    QJsonObject source = entry.value(QStringLiteral("source")).toObject();
    // Clustering makes MapLibre replace crowded points with group features that carry
    // `point_count`.
    source.insert(QStringLiteral("cluster"), true);
    source.insert(QStringLiteral("clusterRadius"), clusterRadius);
    source.insert(QStringLiteral("clusterMaxZoom"), clusterMaxZoom);
    QJsonObject layer = entry.value(QStringLiteral("layer")).toObject();
    // A filter of ["!", ["has", "point_count"]] keeps only the stand-alone points in the marker
    // layer.
    layer.insert(QStringLiteral("filter"),
                 QJsonArray{QStringLiteral("!"), QJsonArray{QStringLiteral("has"), QStringLiteral("point_count")}});
    // The edited copies must be written back, or the cluster settings and the filter are lost.
    entry.insert(QStringLiteral("source"), source);
    entry.insert(QStringLiteral("layer"), layer);
    return entry;
}

QJsonObject clustersEntry()
{
    // The step gives a radius of 18 for counts below 10, 22 from 10 to 49, and 26 from 50 up. For
    // example, a group of 37 places is drawn at 22.
    const QJsonArray radius{QStringLiteral("step"), QJsonArray{QStringLiteral("get"), QStringLiteral("point_count")},
                            clusterRadii[0], 10, clusterRadii[1], 50, clusterRadii[2]};
    QJsonObject layer = circleLayer(QString::fromLatin1(clusterColour), radius, markerStrokeWidth);
    layer.insert(QStringLiteral("filter"), QJsonArray{QStringLiteral("has"), QStringLiteral("point_count")});
    // The source is the markers' id as text. This layer draws from their clustered source, so it
    // only works after a clustered markers entry.
    return {{QStringLiteral("id"), QString::fromLatin1(clustersLayer)},
            {QStringLiteral("source"), QString::fromLatin1(markersLayer)},
            {QStringLiteral("layer"), layer}};
}

}   // namespace

QString hexColour(const QColor& colour)
{
    // toRgb() converts any colour spec first. HexRgb leaves out alpha, so QColor(255, 0, 0, 128)
    // gives "#ff0000".
    return colour.toRgb().name(QColor::HexRgb).toLower();
}

QJsonObject drawing(const QList<Map3DStop>& stops, const QList<QGeoCoordinate>& route, const QGeoCoordinate& user,
                    bool clustered)
{
    QJsonArray layers;
    // A single point or an empty route gives no line entry at all.
    if (route.size() >= 2)
        layers << routeEntry(route);

    QJsonArray markers;
    QJsonArray labels;
    // The index is the position in `stops`, not among the markers. With the second stop invalid,
    // the markers carry 0 and 2.
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const Map3DStop& stop = stops.at(i);
        if (!stop.position.isValid())
            continue;
        const int index = int(i);
        // The same `stopIndex` goes on the marker feature and on its label, which lets the page
        // pair them.
        markers << feature(point(stop.position), {{QStringLiteral("stopIndex"), index},
                                                  {QStringLiteral("colour"), hexColour(stop.colour)}});
        QJsonObject label = textLook();
        label.insert(QStringLiteral("stopIndex"), index);
        label.insert(QStringLiteral("text"), stop.label);
        label.insert(QStringLiteral("coordinates"), lngLat(stop.position));
        labels << label;
    }
    // Grouping needs at least one marker. With none, there is no markers source for the clusters
    // layer to read.
    const bool grouped = clustered && !markers.isEmpty();
    if (!markers.isEmpty()) {
        const QJsonArray colourOfEach{QStringLiteral("get"), QStringLiteral("colour")};
        QJsonObject entry = layerEntry(markersLayer, markers, circleLayer(colourOfEach, markerRadius, markerStrokeWidth));
        if (grouped)
            entry = groupedMarkers(entry);
        layers << entry;
    }
    if (grouped)
        layers << clustersEntry();

    // The user's circle is filled with the route colour and added last, so it sits on top.
    if (user.isValid())
        layers << layerEntry(userLayer, {feature(point(user))},
                             circleLayer(QString::fromLatin1(routeColour), userRadius, userStrokeWidth));

    // `labels` is always present, even when empty. `clusters` is added only when grouped, and
    // tells the page to write the group counts.
    QJsonObject document{{QStringLiteral("layers"), layers}, {QStringLiteral("labels"), labels}};
    if (grouped) {
        QJsonObject counts = textLook();
        counts.insert(QStringLiteral("source"), QString::fromLatin1(markersLayer));
        document.insert(QStringLiteral("clusters"), counts);
    }
    return document;
}

bool isDrawingId(const QString& id)
{
    // Only these four ids count; any other id belongs to the loaded style.
    for (const char* own : {routeLayer, markersLayer, clustersLayer, userLayer}) {
        if (id == QLatin1String(own))
            return true;
    }
    return false;
}

}   // namespace Map3DAnnotations
