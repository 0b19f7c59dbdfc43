#pragma once

#include "widgets/Map3DCamera.h"
#include "widgets/Map3DPageChannel.h"
#include "widgets/Map3DStop.h"

#include <QGeoCoordinate>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlWebChannel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state and decisions of one Map3DView: it tells the map page what to load, draw and where to
// look, and turns the page's events into the view's signals. The page only applies the commands.
//
// The exchange with the page (see map.js): the page reports "pageReady" once its channel is up, then
// "styleLoaded" after every style it loads (with the style's layers), "ready" once the map is usable,
// "frame" for the first frame drawn after each drawing, "camera" after each move, "tap" (with a
// "stopIndex" when a marker was hit, or a "cluster" {center, zoom} when a group was) and "error" (with
// the "sourceId" of a source whose tiles failed). The scene answers with "init", "style", "paint",
// "draw" and "camera" commands.
class Map3DScene : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Markers {latitude, longitude, label, color}, the route [{latitude, longitude}], the user position
    // {latitude, longitude} or null, and whether the map starts tilted.
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY stopsChanged)
    Q_PROPERTY(QVariantList route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(QVariant userPosition READ userPosition WRITE setUserPosition NOTIFY userPositionChanged)
    Q_PROPERTY(bool initialTilt READ initialTilt WRITE setInitialTilt NOTIFY initialTiltChanged)
    // Pixels at the bottom of the map that the screen covers with its own controls: a fitted camera keeps
    // its box above them (from the next fit on).
    Q_PROPERTY(int bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
    // Crowded markers group into counts that open on tap (the city map); otherwise every marker shows.
    Q_PROPERTY(bool clustered READ clustered WRITE setClustered NOTIFY clusteredChanged)
    // The app's dark theme: the street style and the plain ground are drawn dark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The map has reported that it is usable; the switches do nothing before.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool tilted READ tilted NOTIFY tiltedChanged)
    Q_PROPERTY(bool satellite READ satellite NOTIFY satelliteChanged)
    // The page has drawn a frame with the last drawing sent (markers, route, position): false from page
    // start, style change or new arguments until then. What is on screen is what the scene holds.
    Q_PROPERTY(bool drawingShown READ drawingShown NOTIFY drawingShownChanged)
    // The base map could not be loaded (the street style, so the plain ground stands in, or the tiles of
    // the style shown): the view says so over the map. Cleared when a style loads again on its own.
    Q_PROPERTY(bool baseMapUnavailable READ baseMapUnavailable NOTIFY baseMapUnavailableChanged)
    // The last error the page met (a style or tiles that could not load, a script error); empty while
    // all went well. Shown nowhere.
    Q_PROPERTY(QString pageProblem READ pageProblem NOTIFY pageProblemChanged)
    // The page's web channel, through which it sees only the scene's Map3DPageChannel, as "map".
    Q_PROPERTY(QQmlWebChannel* webChannel READ webChannel CONSTANT)

public:
    explicit Map3DScene(QObject* parent = nullptr);

    QVariantList stops() const { return m_stopValues; }
    void setStops(const QVariantList& stops);
    QVariantList route() const { return m_routeValues; }
    void setRoute(const QVariantList& route);
    QVariant userPosition() const { return m_userValue; }
    void setUserPosition(const QVariant& position);
    bool initialTilt() const { return m_initialTilt; }
    void setInitialTilt(bool tilted);
    int bottomInset() const { return m_bottomInset; }
    void setBottomInset(int pixels);
    bool clustered() const { return m_clustered; }
    void setClustered(bool clustered);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool ready() const { return m_ready; }
    bool tilted() const { return m_tilted; }
    bool satellite() const { return m_satellite; }
    bool drawingShown() const { return m_drawingShown; }
    bool baseMapUnavailable() const { return m_baseMapUnavailable; }
    QString pageProblem() const { return m_pageProblem; }
    Map3DPageChannel* channel() { return &m_channel; }
    QQmlWebChannel* webChannel() { return &m_webChannel; }

    Q_INVOKABLE void toggleTilt();
    Q_INVOKABLE void toggleSatellite();
    // A console message of the page: errors are kept as the page's problem, the rest is dropped, so the
    // page never prints into the app's output.
    Q_INVOKABLE void noteConsoleMessage(int level, const QString& message);

Q_SIGNALS:
    void stopsChanged();
    void routeChanged();
    void userPositionChanged();
    void initialTiltChanged();
    void bottomInsetChanged();
    void clusteredChanged();
    void darkChanged();
    void readyChanged();
    void tiltedChanged();
    void satelliteChanged();
    void drawingShownChanged();
    void baseMapUnavailableChanged();
    void pageProblemChanged();
    void stopTapped(int index);
    void mapTapped(double latitude, double longitude);

private:
    void onPageEvent(const QJsonObject& event);
    void initPage();
    void onStyleLoaded(const QJsonObject& event);
    void onError(const QJsonObject& event);
    void loadStyle(const QJsonValue& style);
    void paint();
    void draw();
    void fit();
    void moveCamera(const QJsonObject& move);
    void onTap(const QJsonObject& event);
    void setReady(bool ready);
    void setDrawingShown(bool shown);
    void setBaseMapUnavailable(bool unavailable);
    void setPageProblem(const QString& problem);

    Map3DPageChannel m_channel;
    QQmlWebChannel m_webChannel;
    QVariantList m_stopValues;
    QVariantList m_routeValues;
    QVariant m_userValue;
    QList<Map3DStop> m_stops;
    QList<QGeoCoordinate> m_route;
    QGeoCoordinate m_user;
    bool m_initialTilt = true;
    int m_bottomInset = 0;
    bool m_clustered = false;
    bool m_dark = false;
    bool m_tilted = true;
    bool m_satellite = false;
    bool m_pageStarted = false;
    bool m_styleLoaded = false;
    bool m_onOfflineStyle = false;   // the street style failed to load; the plain ground stands in
    bool m_ready = false;
    bool m_drawingShown = false;
    bool m_baseMapUnavailable = false;
    QJsonArray m_styleLayers;   // the loaded style's own layers, as the page reported them
    std::optional<Map3DCamera::View> m_camera;
    QString m_pageProblem;
};
