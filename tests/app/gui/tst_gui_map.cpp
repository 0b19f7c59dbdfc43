// The map view's page in a real browser, with no request leaving the machine: a loopback server gives
// the street style (a background only) and another the satellite tiles. What the page drew is read back
// from the page itself (rendered features, the labels' place on screen, the pixels under a marker), taps
// at a marker's and at the map's projected points reach the view's signals, and the two switches tilt
// the camera and load the imagery, redrawing every marker. The line over the map says when the style
// server is closed or its tiles fail; crowded markers on the city map group into counts that open on a
// tap; labels carry a halo and stay inside a fitted map; the map follows the dark theme. PNGs at 400
// and 1280 px, light and dark.

#include "GuiHarness.h"
#include "RawHttpServer.h"
#include "TestPictures.h"
#include "WarningPolicy.h"

#include "widgets/Map3DScene.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

const QColor planBackground(0xdf, 0xe7, 0xd8);
const QColor offlineGround(0xee, 0xf0, 0xe9);
const QColor tileColour(0x1f, 0x5f, 0x3a);
const QColor markerColour(0xe1, 0x1d, 0x48);
const QString haloColour = QStringLiteral("rgba(17, 24, 39, 0.9)");

struct Marker
{
    QGeoCoordinate at;
    QString label;
};

// Three markers around the Boulevard du 20 Mai, a route through them and the user just south.
const QList<QGeoCoordinate> markers{QGeoCoordinate(3.8667, 11.5167), QGeoCoordinate(3.8700, 11.5120),
                                    QGeoCoordinate(3.8630, 11.5200)};
const QStringList labels{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("📍")};

// What one window shows: by default the three markers, their route and the user.
struct MapSetup
{
    QList<Marker> stops;
    bool routeAndUser = true;
    bool tilted = false;
    bool clustered = false;
    QString theme = QStringLiteral("light");
};

MapSetup threeMarkers(bool tilted = false)
{
    MapSetup setup;
    for (qsizetype i = 0; i < markers.size(); ++i)
        setup.stops << Marker{markers.at(i), labels.at(i)};
    setup.tilted = tilted;
    return setup;
}

// A city of 24 places on a 3 × 3 grid about 6 km apart: three cells hold a crowd of six places on a ring
// of 30 m (one group up to the last zoom that groups, 50 px apart from the next), the other six a place
// alone. Stops 0-5, 9-14 and 18-23 crowd; 6, 7, 8, 15, 16 and 17 stand alone.
QList<Marker> crowdedCity()
{
    QList<Marker> city;
    const QList<QPair<int, int>> crowds{{1, 1}, {0, 0}, {2, 2}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QGeoCoordinate cell(3.80 + 0.055 * row, 11.46 + 0.055 * column);
            const int places = crowds.contains({row, column}) ? 6 : 1;
            for (int i = 0; i < places; ++i) {
                const double angle = 2 * M_PI * i / 6;
                const double spread = places > 1 ? 0.00027 : 0;
                city << Marker{QGeoCoordinate(cell.latitude() + spread * std::sin(angle),
                                              cell.longitude() + spread * std::cos(angle)),
                               QStringLiteral("Lieu %1").arg(city.size() + 1)};
            }
        }
    }
    return city;
}

QByteArray crossOriginAnswer(const QByteArray& contentType, const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nAccess-Control-Allow-Origin: *\r\n"
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The street style: its background, and, when given, raster tiles from `tilesBaseUrl`.
QByteArray planStyle(const QString& tilesBaseUrl = {})
{
    QJsonObject sources;
    QJsonArray layers{QJsonObject{{QStringLiteral("id"), QStringLiteral("background")},
                                  {QStringLiteral("type"), QStringLiteral("background")},
                                  {QStringLiteral("paint"), QJsonObject{{QStringLiteral("background-color"),
                                                                         planBackground.name()}}}}};
    if (!tilesBaseUrl.isEmpty()) {
        sources.insert(QStringLiteral("streets"),
                       QJsonObject{{QStringLiteral("type"), QStringLiteral("raster")},
                                   {QStringLiteral("tiles"), QJsonArray{tilesBaseUrl + QStringLiteral("/{z}/{x}/{y}.png")}},
                                   {QStringLiteral("tileSize"), 256}});
        layers << QJsonObject{{QStringLiteral("id"), QStringLiteral("streets")},
                              {QStringLiteral("type"), QStringLiteral("raster")},
                              {QStringLiteral("source"), QStringLiteral("streets")}};
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), 8},
                                     {QStringLiteral("name"), QStringLiteral("loopback plan")},
                                     {QStringLiteral("sources"), sources},
                                     {QStringLiteral("layers"), layers}})
        .toJson(QJsonDocument::Compact);
}

QString qmlList(const QStringList& items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString jsPoint(const QGeoCoordinate& point)
{
    return QStringLiteral("{latitude: %1, longitude: %2}").arg(point.latitude(), 0, 'f', 6).arg(point.longitude(), 0, 'f', 6);
}

// A window holding one Map3DView as `setup` says, in its theme, and what it heard from the view.
QByteArray windowQml(const MapSetup& setup)
{
    QStringList stops;
    QStringList route;
    for (const Marker& marker : setup.stops) {
        stops << QStringLiteral("{latitude: %1, longitude: %2, label: \"%3\", color: \"#80e11d48\"}")
                     .arg(marker.at.latitude(), 0, 'f', 6).arg(marker.at.longitude(), 0, 'f', 6).arg(marker.label);
        route << jsPoint(marker.at);
    }
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral(R"(
import QtQuick
import Kolavia

Window {
    id: root
    property var stopTaps: []
    property var mapTaps: []
    property string theme: "%6"
    width: 400
    height: 700
    visible: true

    Binding {
        target: AppTheme
        property: "mode"
        value: root.theme
    }

    Map3DView {
        anchors.fill: parent
        stops: %1
        route: %2
        userPosition: (%3)
        initialTilt: %4
        clustered: %5
        onStopTapped: index => root.stopTaps = root.stopTaps.concat([index])
        onMapTapped: (latitude, longitude) => root.mapTaps = root.mapTaps.concat([[latitude, longitude]])
    }
}
)").arg(qmlList(stops), setup.routeAndUser ? qmlList(route) : QStringLiteral("[]"),
        setup.routeAndUser ? jsPoint(QGeoCoordinate(3.8600, 11.5150)) : QStringLiteral("null"), flag(setup.tilted),
        flag(setup.clustered), setup.theme).toUtf8();
}

bool near(const QColor& seen, const QColor& expected, int tolerance = 24)
{
    return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance
           && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

bool darkGround(const QColor& seen)
{
    return std::max({seen.red(), seen.green(), seen.blue()}) < 60;
}

// The page's script globals (map.js) are reachable from the test's scripts.
QByteArray settledScript(qsizetype markerCount)
{
    return "JSON.stringify(map !== null && map.loaded() && !map.isMoving() && map.getLayer('kolavia-markers') !== undefined"
           " && labels.length === " + QByteArray::number(markerCount) + ")";
}

// What the page shows of grouped markers: the counts (their text, their group's size and their place
// against their circle), the stops whose labels show and the stops drawn alone.
constexpr char groupsScript[] = R"(JSON.stringify((() => {
    const shown = labels.filter(marker => marker.getElement().style.display !== 'none')
                        .map(marker => Number(marker.getElement().dataset.stopIndex)).sort((a, b) => a - b);
    const circles = map.getLayer('kolavia-clusters') ? map.queryRenderedFeatures({layers: ['kolavia-clusters']}) : [];
    const counts = clusterCounts.map(marker => {
        const element = marker.getElement();
        const circle = circles.find(f => f.properties.cluster_id === Number(element.dataset.clusterId));
        const box = element.getBoundingClientRect();
        const at = map.project(marker.getLngLat());
        return {text: element.textContent, size: circle ? circle.properties.point_count : -1,
                x: box.left + box.width / 2, y: box.top + box.height / 2, dx: box.left + box.width / 2 - at.x,
                dy: box.top + box.height / 2 - at.y};
    });
    const alone = [...new Set(map.queryRenderedFeatures({layers: ['kolavia-markers']})
                                 .map(f => f.properties.stopIndex))].sort((a, b) => a - b);
    return {shown, counts, alone, zoom: map.getZoom(), settled: map.loaded() && !map.isMoving()};
})()))";

}   // namespace

class MapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_styleServer.setResponder([this](const RawHttpServer::Request&) {
            return RawHttpServer::Reply{crossOriginAnswer("application/json", m_style)};
        });
        m_imageryServer.setResponder([png = TestPictures::png(QSize(256, 256), tileColour)](const RawHttpServer::Request&) {
            return RawHttpServer::Reply{crossOriginAnswer("image/png", png)};
        });
        QVERIFY(m_styleServer.listen());
        QVERIFY(m_imageryServer.listen());
        // A port that refuses every connection, for tiles that cannot be loaded.
        QVERIFY(m_closedServer.listen());
        m_closedServer.close();
        qputenv("KOLAVIA_MAP_STYLE_URL", (m_styleServer.baseUrl() + QStringLiteral("/styles/liberty")).toUtf8());
        qputenv("KOLAVIA_IMAGERY_URL", m_imageryServer.baseUrl().toUtf8());
    }

    void init()
    {
        WarningPolicy::failOnUnexpectedWarnings();
        m_style = planStyle();
        if (!m_styleServer.isListening())
            QVERIFY(m_styleServer.listen());
    }

    void cleanup()
    {
        m_window = nullptr;
        m_engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void drawsMarkersRouteAndUser_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    void drawsMarkersRouteAndUser()
    {
        QFETCH(int, width);
        QVERIFY(open(false, width));

        const QJsonObject drawn = ask(R"(JSON.stringify({
            markers: map.queryRenderedFeatures({layers: ['kolavia-markers']}).map(f => f.properties.stopIndex).sort(),
            route: map.queryRenderedFeatures({layers: ['kolavia-route']}).length,
            user: map.queryRenderedFeatures({layers: ['kolavia-user']}).length,
            labels: labels.map(marker => {
                const box = marker.getElement().getBoundingClientRect();
                const at = map.project(marker.getLngLat());
                const style = getComputedStyle(marker.getElement());
                return {text: marker.getElement().textContent, dx: box.left + box.width / 2 - at.x,
                        dy: box.top + box.height / 2 - at.y, size: style.fontSize, halo: style.textShadow};
            }),
            resources: performance.getEntriesByType('resource').map(entry => entry.name)
        }))").toObject();
        QCOMPARE(drawn[QStringLiteral("markers")].toArray(), (QJsonArray{0, 1, 2}));
        QVERIFY(drawn[QStringLiteral("route")].toInt() >= 1);
        QCOMPARE(drawn[QStringLiteral("user")].toInt(), 1);
        const QJsonArray shownLabels = drawn[QStringLiteral("labels")].toArray();
        QCOMPARE(shownLabels.size(), 3);
        for (qsizetype i = 0; i < shownLabels.size(); ++i) {
            const QJsonObject label = shownLabels.at(i).toObject();
            QCOMPARE(label[QStringLiteral("text")].toString(), labels.at(i));
            QCOMPARE(label[QStringLiteral("size")].toString(), QStringLiteral("13px"));
            // Centred on its circle.
            QVERIFY2(std::abs(label[QStringLiteral("dx")].toDouble()) < 1.5 && std::abs(label[QStringLiteral("dy")].toDouble()) < 1.5,
                     qPrintable(QJsonDocument(label).toJson(QJsonDocument::Compact)));
            // Ringed by the dark halo.
            QVERIFY2(label[QStringLiteral("halo")].toString().contains(haloColour),
                     qPrintable(label[QStringLiteral("halo")].toString()));
        }
        // Every request stayed on the machine: the app's resources and the loopback style server.
        for (const QJsonValue& resource : drawn[QStringLiteral("resources")].toArray()) {
            const QString address = resource.toString();
            QVERIFY2(address.startsWith(QLatin1String("qrc:")) || address.startsWith(m_styleServer.baseUrl())
                         || address.startsWith(QLatin1String("blob:")) || address.startsWith(QLatin1String("data:")),
                     qPrintable(address));
        }

        // The pixels under the second marker: its colour drawn opaque, below the label's text; the plan's
        // background far from everything.
        const QPointF second = projected(markers.at(1));
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(second + QPointF(0, 10)), markerColour), 10000);
        QVERIFY2(near(pixel(QPointF(6, 6)), planBackground), qPrintable(pixel(QPointF(6, 6)).name()));
        QVERIFY(scene()->pageProblem().isEmpty());
        QVERIFY(!scene()->baseMapUnavailable());
        QVERIFY(!shownOfflineLine());
        screenshot(QStringLiteral("map_%1").arg(width));
    }

    void tapsOnMarkersAndMap()
    {
        QVERIFY(open(false, 400));
        const QPointF first = projected(markers.at(0));
        const QPointF third = projected(markers.at(2));

        // On the first marker's label, then on the third marker's circle beside its label.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, toWindow(first));
        QTRY_COMPARE(m_window->property("stopTaps").toList(), (QVariantList{0}));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, toWindow(third + QPointF(0, 10)));
        QTRY_COMPARE(m_window->property("stopTaps").toList(), (QVariantList{0, 2}));
        QVERIFY(m_window->property("mapTaps").toList().isEmpty());

        // Away from every marker: the map, at the point under the finger.
        const QPoint empty(60, 120);
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, toWindow(empty));
        QTRY_COMPARE(m_window->property("mapTaps").toList().size(), 1);
        const QVariantList tapped = m_window->property("mapTaps").toList().at(0).toList();
        const QJsonArray expected = ask(QStringLiteral("JSON.stringify(map.unproject([%1, %2]).toArray())")
                                            .arg(empty.x()).arg(empty.y())).toArray();
        QVERIFY(std::abs(tapped.at(0).toDouble() - expected.at(1).toDouble()) < 1e-5);
        QVERIFY(std::abs(tapped.at(1).toDouble() - expected.at(0).toDouble()) < 1e-5);
        QCOMPARE(m_window->property("stopTaps").toList().size(), 2);
    }

    void tiltSwitch()
    {
        QVERIFY(open(true, 400));
        // The switches on the right edge: satellite 66 px from the bottom, tilt 12 px.
        QQuickItem* view = GuiHarness::findVisible(m_window->contentItem(), QStringLiteral("map3DView"));
        QVERIFY(view);
        const QPointF viewCorner = view->mapToScene(QPointF(view->width(), view->height()));
        for (const auto& [name, fromBottom] : {std::pair{"mapSatelliteSwitch", 66.0}, std::pair{"mapTiltSwitch", 12.0}}) {
            QQuickItem* button = GuiHarness::findVisible(view, QString::fromLatin1(name));
            QVERIFY(button);
            QCOMPARE(viewCorner - button->mapToScene(QPointF(button->width(), button->height())), QPointF(12, fromBottom));
        }
        QCOMPARE(ask("JSON.stringify(Math.round(map.getPitch()))").toInt(), 55);
        QVERIFY(click(QStringLiteral("mapTiltSwitch")));
        QVERIFY(waitForPage("JSON.stringify(!map.isMoving() && Math.round(map.getPitch()) === 0)"));
        screenshot(QStringLiteral("map_flat_400"));
        QVERIFY(click(QStringLiteral("mapTiltSwitch")));
        QVERIFY(waitForPage("JSON.stringify(!map.isMoving() && Math.round(map.getPitch()) === 55)"));
    }

    void satelliteSwitchLoadsTheImageryAndRedraws()
    {
        QVERIFY(open(false, 1280));
        m_imageryServer.clearRequests();
        QVERIFY(click(QStringLiteral("mapSatelliteSwitch")));
        QVERIFY(scene()->satellite());
        QTRY_VERIFY_WITH_TIMEOUT(m_imageryServer.requestCount() > 0, 20000);
        for (const RawHttpServer::Request& request : m_imageryServer.requests())
            QVERIFY2(request.target().startsWith("/ArcGIS/rest/services/World_Imagery/MapServer/tile/"), request.target().constData());
        QVERIFY(waitForPage(settledScript(3).replace("map.loaded()", "map.getSource('satellite') !== undefined && map.loaded()")));
        QCOMPARE(ask("JSON.stringify(map.queryRenderedFeatures({layers: ['kolavia-markers']}).length)").toInt(), 3);
        // Tiles fade in.
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(QPointF(6, 6)), tileColour), 10000);
        screenshot(QStringLiteral("map_satellite_1280"));

        QVERIFY(click(QStringLiteral("mapSatelliteSwitch")));
        QVERIFY(waitForPage(settledScript(3).replace("map.loaded()", "map.getLayer('background') !== undefined && map.loaded()")));
        QCOMPARE(ask("JSON.stringify(map.queryRenderedFeatures({layers: ['kolavia-markers']}).length)").toInt(), 3);
        QVERIFY(scene()->pageProblem().isEmpty());
    }

    // One quiet line over the map while the base map cannot be loaded: the style server closed (the
    // plain ground stands in) or the style's tiles failing. The markers still show; the imagery, which
    // loads, takes the line away, and the street style brings it back while it still fails.
    void offlineLine_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("style server closed") << QStringLiteral("style") << true << offlineGround;
        QTest::newRow("tiles failing") << QStringLiteral("tiles") << true << planBackground;
        QTest::newRow("all loads") << QString() << false << planBackground;
    }

    void offlineLine()
    {
        QFETCH(QString, trouble);
        QFETCH(bool, shown);
        QFETCH(QColor, ground);
        if (trouble == QLatin1String("style"))
            m_styleServer.close();
        else if (trouble == QLatin1String("tiles"))
            m_style = planStyle(m_closedServer.baseUrl());
        QVERIFY(open(threeMarkers(), 400));

        QTRY_COMPARE_WITH_TIMEOUT(shownOfflineLine() != nullptr, shown, 20000);
        if (shown) {
            QQuickItem* text = GuiHarness::findVisible(shownOfflineLine(), QStringLiteral("mapOfflineText"));
            QVERIFY(text);
            QCOMPARE(text->property("text").toString(), QStringLiteral("Fond de carte indisponible hors ligne"));
            // One line at the top of the map, clear of the switches.
            QVERIFY(shownOfflineLine()->y() < 20 && shownOfflineLine()->height() < 40);
        }
        QCOMPARE(ask("JSON.stringify(map.queryRenderedFeatures({layers: ['kolavia-markers']}).length)").toInt(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(QPointF(6, 6)), ground), 10000);
        screenshot(QStringLiteral("map_offline_%1_400").arg(trouble.isEmpty() ? QStringLiteral("none") : trouble));

        QVERIFY(click(QStringLiteral("mapSatelliteSwitch")));
        QVERIFY(waitForPage(settledScript(3).replace("map.loaded()", "map.getSource('satellite') !== undefined && map.loaded()")));
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(QPointF(6, 6)), tileColour), 10000);
        QVERIFY(!shownOfflineLine());
        QVERIFY(click(QStringLiteral("mapSatelliteSwitch")));
        QVERIFY(waitForPage(settledScript(3).replace("map.loaded()", "map.getSource('satellite') === undefined && map.loaded()")));
        QTRY_COMPARE_WITH_TIMEOUT(shownOfflineLine() != nullptr, shown, 20000);
        QCOMPARE(ask("JSON.stringify(map.queryRenderedFeatures({layers: ['kolavia-markers']}).length)").toInt(), 3);
    }

    // The city map groups crowded places into counts; a trip map keeps every numbered stop.
    void crowdedMarkers_data()
    {
        QTest::addColumn<bool>("clustered");
        QTest::addColumn<int>("width");
        QTest::newRow("city map 400") << true << 400;
        QTest::newRow("city map 1280") << true << 1280;
        QTest::newRow("trip map 400") << false << 400;
    }

    void crowdedMarkers()
    {
        QFETCH(bool, clustered);
        QFETCH(int, width);
        MapSetup city{crowdedCity(), false, false, clustered};
        QVERIFY(open(city, width));
        const QJsonObject groups = settledGroups(clustered ? 3 : 0, 24);
        const QJsonArray counts = groups[QStringLiteral("counts")].toArray();
        if (!clustered) {
            QCOMPARE(counts.size(), 0);
            QCOMPARE(groups[QStringLiteral("shown")].toArray().size(), 24);
            QCOMPARE(groups[QStringLiteral("alone")].toArray().size(), 24);
            QCOMPARE(ask("JSON.stringify(map.getLayer('kolavia-clusters') === undefined)").toBool(), true);
            screenshot(QStringLiteral("map_trip_crowded_%1").arg(width));
            return;
        }
        // Three crowds of six, each a count on its circle; the six places alone keep their labels.
        QCOMPARE(counts.size(), 3);
        for (const QJsonValue& count : counts) {
            QCOMPARE(count[QStringLiteral("text")].toString(), QStringLiteral("6"));
            QCOMPARE(count[QStringLiteral("size")].toInt(), 6);
            QVERIFY(std::abs(count[QStringLiteral("dx")].toDouble()) < 1.5 && std::abs(count[QStringLiteral("dy")].toDouble()) < 1.5);
        }
        QCOMPARE(groups[QStringLiteral("shown")], groups[QStringLiteral("alone")]);
        QCOMPARE(groups[QStringLiteral("shown")].toArray(), (QJsonArray{6, 7, 8, 15, 16, 17}));
        screenshot(QStringLiteral("map_clusters_%1").arg(width));
    }

    // A tap on a group, on its count or on its circle beside it, zooms in until it splits; the places
    // then stand alone with their labels, and a tap on one of them is that place's.
    void tapOnAGroupOpensIt_data()
    {
        QTest::addColumn<double>("below");   // pixels below the count's centre
        QTest::newRow("on its count") << 0.0;
        QTest::newRow("on its circle") << 14.0;
    }

    void tapOnAGroupOpensIt()
    {
        QFETCH(double, below);
        QVERIFY(open(MapSetup{crowdedCity(), false, false, true}, 400));
        const QJsonObject before = settledGroups(3, 24);
        // The middle crowd: stops 9 to 14, around the centre of the grid.
        const QGeoCoordinate middle(3.855, 11.515);
        const QPointF centre = projected(middle);
        QJsonObject tapped;
        for (const QJsonValue& count : before[QStringLiteral("counts")].toArray()) {
            if (std::hypot(count[QStringLiteral("x")].toDouble() - centre.x(), count[QStringLiteral("y")].toDouble() - centre.y()) < 20)
                tapped = count.toObject();
        }
        QVERIFY(!tapped.isEmpty());
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                          toWindow(QPointF(tapped[QStringLiteral("x")].toDouble(), tapped[QStringLiteral("y")].toDouble() + below)));

        // Where the group splits: past the last zoom that groups.
        QVERIFY(waitForPage("JSON.stringify(map.loaded() && !map.isMoving() && map.getZoom() > 16.9)"));
        const QJsonObject after = settledGroups(0, 6);
        QCOMPARE(after[QStringLiteral("zoom")].toDouble(), 17.0);
        QCOMPARE(after[QStringLiteral("counts")].toArray().size(), 0);
        QCOMPARE(after[QStringLiteral("shown")].toArray(), (QJsonArray{9, 10, 11, 12, 13, 14}));
        QCOMPARE(after[QStringLiteral("shown")], after[QStringLiteral("alone")]);
        QVERIFY(m_window->property("stopTaps").toList().isEmpty());
        QVERIFY(m_window->property("mapTaps").toList().isEmpty());
        screenshot(QStringLiteral("map_cluster_opened_400"));

        // A place of the opened group, on its circle below its label.
        const QList<Marker> city = crowdedCity();
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, toWindow(projected(city.at(12).at) + QPointF(0, 10)));
        QTRY_COMPARE(m_window->property("stopTaps").toList(), (QVariantList{12}));
        QVERIFY(m_window->property("mapTaps").toList().isEmpty());
    }

    // Long labels at the edges of a fitted map stay whole inside it, white on a dark halo.
    void labelsStayInsideTheFittedMap_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    void labelsStayInsideTheFittedMap()
    {
        QFETCH(int, width);
        const QList<Marker> edges{{QGeoCoordinate(3.8667, 11.5000), QStringLiteral("Marché Mokolo…")},
                                  {QGeoCoordinate(3.8700, 11.5300), QStringLiteral("Musée national")},
                                  {QGeoCoordinate(3.8800, 11.5150), QStringLiteral("Mont Fébé")},
                                  {QGeoCoordinate(3.8550, 11.5150), QStringLiteral("Olézoa")}};
        QVERIFY(open(MapSetup{edges, false}, width));
        const QJsonArray boxes = ask(R"(JSON.stringify((() => {
            const frame = document.getElementById('map').getBoundingClientRect();
            return labels.map(marker => {
                const box = marker.getElement().getBoundingClientRect();
                const at = map.project(marker.getLngLat());
                return {left: box.left - frame.left, right: frame.right - box.right, top: box.top - frame.top,
                        bottom: frame.bottom - box.bottom, x: at.x, y: at.y, l: box.left, t: box.top, b: box.bottom};
            });
        })()))").toArray();
        QCOMPARE(boxes.size(), 4);
        for (const QJsonValue& box : boxes) {
            for (const char* side : {"left", "right", "top", "bottom"})
                QVERIFY2(box[QLatin1String(side)].toDouble() >= 0, qPrintable(QJsonDocument(box.toObject()).toJson()));
        }

        // Left of the west label's circle: white letters, each ringed by dark pixels that the light
        // ground alone would never show.
        const QJsonObject west = boxes.at(0).toObject();
        const QImage shot = m_window->grabWindow();
        int darkest = 255;
        int lightest = 0;
        for (int x = int(west[QStringLiteral("l")].toDouble()) + 1; x < int(west[QStringLiteral("x")].toDouble()) - 18; ++x) {
            for (int y = int(west[QStringLiteral("t")].toDouble()) + 1; y < int(west[QStringLiteral("b")].toDouble()) - 1; ++y) {
                const QColor seen = shot.pixelColor(toWindow(QPointF(x, y)));
                darkest = std::min(darkest, std::max({seen.red(), seen.green(), seen.blue()}));
                lightest = std::max(lightest, std::min({seen.red(), seen.green(), seen.blue()}));
            }
        }
        QVERIFY2(darkest < 110, qPrintable(QString::number(darkest)));
        QVERIFY2(lightest > 235, qPrintable(QString::number(lightest)));
        screenshot(QStringLiteral("map_long_labels_%1").arg(width));
    }

    // Under the dark theme the ground turns dark, the street style's and the plain one, and the markers
    // keep their colours; back to light while the map is open, the style shows its own colours again.
    void followsTheDarkTheme_data()
    {
        QTest::addColumn<bool>("styleReachable");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("lightGround");
        QTest::newRow("street style 400") << true << 400 << planBackground;
        QTest::newRow("street style 1280") << true << 1280 << planBackground;
        QTest::newRow("plain ground 400") << false << 400 << offlineGround;
    }

    void followsTheDarkTheme()
    {
        QFETCH(bool, styleReachable);
        QFETCH(int, width);
        QFETCH(QColor, lightGround);
        if (!styleReachable)
            m_styleServer.close();
        MapSetup setup = threeMarkers();
        setup.theme = QStringLiteral("dark");
        QVERIFY(open(setup, width));
        QTRY_VERIFY2_WITH_TIMEOUT(darkGround(pixel(QPointF(6, 6))), qPrintable(pixel(QPointF(6, 6)).name()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(projected(markers.at(1)) + QPointF(0, 10)), markerColour), 10000);
        QCOMPARE(shownOfflineLine() != nullptr, !styleReachable);
        screenshot(QStringLiteral("map_dark_%1_%2").arg(styleReachable ? QStringLiteral("street") : QStringLiteral("ground")).arg(width));

        m_window->setProperty("theme", QStringLiteral("light"));
        QTRY_VERIFY2_WITH_TIMEOUT(near(pixel(QPointF(6, 6)), lightGround, 6), qPrintable(pixel(QPointF(6, 6)).name()), 10000);
        QVERIFY(near(pixel(projected(markers.at(1)) + QPointF(0, 10)), markerColour));
        QVERIFY(scene()->pageProblem().isEmpty() || !styleReachable);
    }

private:
    bool open(bool tilted, int width) { return open(threeMarkers(tilted), width); }

    // Opens the window at `width` and waits until the map has drawn everything and stands still.
    bool open(const MapSetup& setup, int width)
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->loadData(windowQml(setup));
        if (m_engine->rootObjects().isEmpty())
            return false;
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        m_window->resize(width, 700);
        if (!QTest::qWaitForWindowExposed(m_window))
            return false;
        return QTest::qWaitFor([this] { return scene() && scene()->ready(); }, 30000)
               && waitForPage(settledScript(setup.stops.size()));
    }

    // What the page shows of grouped markers once it stands still with `counts` counts and `placed`
    // places shown, alone or in a count.
    QJsonObject settledGroups(int counts, int placed)
    {
        QJsonObject groups;
        const bool settled = QTest::qWaitFor([&] {
            groups = ask(QString::fromLatin1(groupsScript)).toObject();
            int seen = int(groups[QStringLiteral("shown")].toArray().size());
            for (const QJsonValue& count : groups[QStringLiteral("counts")].toArray())
                seen += count[QStringLiteral("text")].toString().toInt();
            return groups[QStringLiteral("settled")].toBool() && seen == placed
                   && groups[QStringLiteral("counts")].toArray().size() == counts;
        }, 30000);
        if (!settled)
            qWarning("the groups did not settle: %s", QJsonDocument(groups).toJson(QJsonDocument::Compact).constData());
        return groups;
    }

    QQuickItem* page() const
    {
        return m_window ? m_window->findChild<QQuickItem*>(QStringLiteral("mapPage")) : nullptr;
    }

    Map3DScene* scene() const
    {
        return m_window ? m_window->findChild<Map3DScene*>() : nullptr;
    }

    QQuickItem* shownOfflineLine() const
    {
        return m_window ? GuiHarness::findVisible(m_window->contentItem(), QStringLiteral("mapOfflineLine")) : nullptr;
    }

    QJsonValue ask(const QString& script) { return GuiHarness::askPage(page(), script); }

    bool waitForPage(const QByteArray& condition)
    {
        return QTest::qWaitFor([&] { return ask(QString::fromUtf8(condition)).toBool(); }, 30000);
    }

    // Where the page draws a point, in the page's (and the view's) pixels.
    QPointF projected(const QGeoCoordinate& point)
    {
        const QJsonObject at = ask(QStringLiteral("JSON.stringify(map.project([%1, %2]))")
                                       .arg(point.longitude(), 0, 'f', 6).arg(point.latitude(), 0, 'f', 6)).toObject();
        return {at[QStringLiteral("x")].toDouble(), at[QStringLiteral("y")].toDouble()};
    }

    QPoint toWindow(QPointF inPage) const { return page()->mapToScene(inPage).toPoint(); }

    QColor pixel(QPointF inPage) const { return m_window->grabWindow().pixelColor(toWindow(inPage)); }

    bool click(const QString& objectName)
    {
        auto* button = m_window->findChild<QQuickItem*>(objectName);
        if (!button)
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        return true;
    }

    void screenshot(const QString& name) const
    {
        const QString dir = qEnvironmentVariable("KOLAVIA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        m_window->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    RawHttpServer m_styleServer;
    RawHttpServer m_imageryServer;
    RawHttpServer m_closedServer;
    QByteArray m_style;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

QTEST_MAIN(MapTest)
#include "tst_gui_map.moc"
