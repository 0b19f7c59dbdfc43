#include "widgets/Map3DScene.h"

#include "widgets/Map3DAnnotations.h"
#include "widgets/Map3DDarkLook.h"
#include "widgets/Map3DStyles.h"

#include <QJsonArray>

namespace {

QJsonObject typed(const char* type, QJsonObject fields = {})
{
    fields.insert(QStringLiteral("type"), QString::fromLatin1(type));
    return fields;
}

// A [lng, lat] pair as the page writes it; invalid when it is not one.
QGeoCoordinate pointOf(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
        return {};
    return QGeoCoordinate(pair.at(1).toDouble(), pair.at(0).toDouble());
}

// The level WebEngineView gives a console error (JavaScriptConsoleMessageLevel.ErrorMessageLevel).
constexpr int consoleErrorLevel = 2;

}   // namespace

Map3DScene::Map3DScene(QObject* parent)
    : QObject(parent)
{
    connect(&m_channel, &Map3DPageChannel::reported, this, &Map3DScene::onPageEvent);
    m_webChannel.registerObject(QStringLiteral("map"), &m_channel);
}

void Map3DScene::setStops(const QVariantList& stops)
{
    QList<Map3DStop> parsed = Map3DStop::listFromVariant(stops);
    m_stopValues = stops;
    if (parsed == m_stops)
        return;
    m_stops = std::move(parsed);
    Q_EMIT stopsChanged();
    draw();
}

void Map3DScene::setRoute(const QVariantList& route)
{
    QList<QGeoCoordinate> parsed = Map3DStop::pointsFromVariant(route);
    m_routeValues = route;
    if (parsed == m_route)
        return;
    m_route = std::move(parsed);
    Q_EMIT routeChanged();
    draw();
}

void Map3DScene::setUserPosition(const QVariant& position)
{
    const QGeoCoordinate parsed = Map3DStop::pointFromVariant(position);
    m_userValue = position;
    if (parsed == m_user)
        return;
    m_user = parsed;
    Q_EMIT userPositionChanged();
    draw();
}

void Map3DScene::setInitialTilt(bool tilted)
{
    if (tilted == m_initialTilt)
        return;
    m_initialTilt = tilted;
    Q_EMIT initialTiltChanged();
    // Only the camera the map starts with follows it; once the page runs, the switch owns the tilt.
    if (!m_pageStarted && m_tilted != tilted) {
        m_tilted = tilted;
        Q_EMIT tiltedChanged();
    }
}

void Map3DScene::setBottomInset(int pixels)
{
    if (pixels == m_bottomInset)
        return;
    m_bottomInset = pixels;
    Q_EMIT bottomInsetChanged();
}

void Map3DScene::setClustered(bool clustered)
{
    if (clustered == m_clustered)
        return;
    m_clustered = clustered;
    Q_EMIT clusteredChanged();
    draw();
}

void Map3DScene::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    paint();
}

void Map3DScene::toggleTilt()
{
    if (!m_ready)
        return;
    m_tilted = !m_tilted;
    Q_EMIT tiltedChanged();
    moveCamera(Map3DCamera::tiltSwitch(m_camera, m_stops, m_user, m_tilted));
}

void Map3DScene::toggleSatellite()
{
    if (!m_ready)
        return;
    m_satellite = !m_satellite;
    Q_EMIT satelliteChanged();
    // Back from satellite, the street style is tried again, whether or not it loaded before.
    m_onOfflineStyle = false;
    loadStyle(Map3DStyles::style(m_satellite));
}

void Map3DScene::noteConsoleMessage(int level, const QString& message)
{
    if (level >= consoleErrorLevel)
        setPageProblem(message);
}

void Map3DScene::onPageEvent(const QJsonObject& event)
{
    const QString type = event.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("pageReady")) {
        initPage();
    } else if (type == QLatin1String("styleLoaded")) {
        onStyleLoaded(event);
    } else if (type == QLatin1String("ready")) {
        setReady(true);
    } else if (type == QLatin1String("frame")) {
        setDrawingShown(true);
    } else if (type == QLatin1String("camera")) {
        const QGeoCoordinate target = pointOf(event.value(QStringLiteral("center")));
        if (target.isValid())
            m_camera = Map3DCamera::View{target, event.value(QStringLiteral("zoom")).toDouble(Map3DCamera::focusZoom),
                                         event.value(QStringLiteral("bearing")).toDouble()};
    } else if (type == QLatin1String("tap")) {
        onTap(event);
    } else if (type == QLatin1String("error")) {
        onError(event);
    }
}

void Map3DScene::onStyleLoaded(const QJsonObject& event)
{
    m_styleLoaded = true;
    // Imagery is a photograph: it keeps its own colours in the dark.
    m_styleLayers = m_satellite ? QJsonArray() : event.value(QStringLiteral("layers")).toArray();
    setBaseMapUnavailable(m_onOfflineStyle);
    if (m_dark)
        paint();
    draw();
    fit();
}

void Map3DScene::onError(const QJsonObject& event)
{
    setPageProblem(event.value(QStringLiteral("message")).toString());
    const QJsonValue source = event.value(QStringLiteral("sourceId"));
    if (source.isString()) {
        // Tiles of the style on screen could not be loaded. A source of a style being replaced, or the
        // drawing's own data, says nothing about the base map.
        if (m_styleLoaded && !Map3DAnnotations::isDrawingId(source.toString()))
            setBaseMapUnavailable(true);
        return;
    }
    // Before a style has loaded, the only thing that can fail without a source is its loading: no
    // drawing exists yet. The satellite document is inline and cannot fail that way.
    if (!m_styleLoaded && !m_satellite && !m_onOfflineStyle) {
        m_onOfflineStyle = true;
        setBaseMapUnavailable(true);
        loadStyle(Map3DStyles::offline());
    }
}

void Map3DScene::initPage()
{
    // A page loaded again (after its process ended) starts from nothing, like the first one.
    m_pageStarted = true;
    m_styleLoaded = false;
    m_onOfflineStyle = false;
    m_styleLayers = {};
    m_camera.reset();
    setReady(false);
    setDrawingShown(false);
    setBaseMapUnavailable(false);
    m_channel.send(typed("init", {{QStringLiteral("style"), Map3DStyles::style(m_satellite)},
                                  {QStringLiteral("camera"), Map3DCamera::initial(m_stops, m_user, m_tilted)}}));
}

void Map3DScene::loadStyle(const QJsonValue& style)
{
    // The new style wipes the drawing; its "styleLoaded" draws and fits again.
    m_styleLoaded = false;
    m_styleLayers = {};
    setDrawingShown(false);
    m_channel.send(typed("style", {{QStringLiteral("style"), style}}));
}

void Map3DScene::paint()
{
    // A style still loading is painted on its "styleLoaded"; the light look is the style as it loaded.
    if (!m_styleLoaded)
        return;
    const QJsonArray changes = Map3DDarkLook::paints(m_styleLayers, m_dark);
    if (!changes.isEmpty())
        m_channel.send(typed("paint", {{QStringLiteral("paints"), changes}}));
}

void Map3DScene::draw()
{
    // Before a style has loaded there is nothing to draw on; its "styleLoaded" draws everything.
    if (!m_styleLoaded)
        return;
    setDrawingShown(false);
    m_channel.send(typed("draw", Map3DAnnotations::drawing(m_stops, m_route, m_user, m_clustered)));
}

void Map3DScene::fit()
{
    if (const auto move = Map3DCamera::fit(m_stops, m_user, m_tilted, m_bottomInset))
        moveCamera(*move);
}

void Map3DScene::moveCamera(const QJsonObject& move)
{
    m_channel.send(typed("camera", move));
}

void Map3DScene::onTap(const QJsonObject& event)
{
    const QJsonValue cluster = event.value(QStringLiteral("cluster"));
    if (!cluster.isUndefined()) {
        // A group of markers opens where it splits; it is neither a marker nor the map.
        const QJsonValue zoom = cluster[QStringLiteral("zoom")];
        if (zoom.isDouble()) {
            if (const auto move = Map3DCamera::clusterExpansion(pointOf(cluster[QStringLiteral("center")]),
                                                                zoom.toDouble(), m_camera, m_tilted))
                moveCamera(*move);
        }
        return;
    }
    const QJsonValue index = event.value(QStringLiteral("stopIndex"));
    if (!index.isUndefined() && !index.isNull()) {
        // A marker of a list that has since changed may no longer exist.
        const double number = index.toDouble(-1);
        if (number >= 0 && number < double(m_stops.size()) && number == int(number))
            Q_EMIT stopTapped(int(number));
        return;
    }
    const QJsonValue latitude = event.value(QStringLiteral("latitude"));
    const QJsonValue longitude = event.value(QStringLiteral("longitude"));
    if (latitude.isDouble() && longitude.isDouble())
        Q_EMIT mapTapped(latitude.toDouble(), longitude.toDouble());
}

void Map3DScene::setReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged();
}

void Map3DScene::setDrawingShown(bool shown)
{
    if (shown == m_drawingShown)
        return;
    m_drawingShown = shown;
    Q_EMIT drawingShownChanged();
}

void Map3DScene::setBaseMapUnavailable(bool unavailable)
{
    if (unavailable == m_baseMapUnavailable)
        return;
    m_baseMapUnavailable = unavailable;
    Q_EMIT baseMapUnavailableChanged();
}

void Map3DScene::setPageProblem(const QString& problem)
{
    if (problem == m_pageProblem)
        return;
    m_pageProblem = problem;
    Q_EMIT pageProblemChanged();
}
