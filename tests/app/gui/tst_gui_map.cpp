// The map view's page in a real browser, with no request leaving the machine: a loopback server gives
// the street style (a background only) and another the satellite tiles. What the page drew is read back
// from the page itself (rendered features, the labels' place on screen, the pixels under a marker), taps
// at a marker's and at the map's projected points reach the view's signals, and the two switches tilt
// the camera and load the imagery, redrawing every marker. PNGs at 400 and 1280 px.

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

#include <memory>
#include <utility>

namespace {

const QColor planBackground(0xdf, 0xe7, 0xd8);
const QColor tileColour(0x1f, 0x5f, 0x3a);
const QColor markerColour(0xe1, 0x1d, 0x48);

// Three markers around the Boulevard du 20 Mai, a route through them and the user just south.
const QList<QGeoCoordinate> markers{QGeoCoordinate(3.8667, 11.5167), QGeoCoordinate(3.8700, 11.5120),
                                    QGeoCoordinate(3.8630, 11.5200)};
const QStringList labels{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("📍")};

QByteArray crossOriginAnswer(const QByteArray& contentType, const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nAccess-Control-Allow-Origin: *\r\n"
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray planStyle()
{
    const QJsonObject background{{QStringLiteral("id"), QStringLiteral("background")},
                                 {QStringLiteral("type"), QStringLiteral("background")},
                                 {QStringLiteral("paint"), QJsonObject{{QStringLiteral("background-color"),
                                                                        planBackground.name()}}}};
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), 8},
                                     {QStringLiteral("name"), QStringLiteral("loopback plan")},
                                     {QStringLiteral("sources"), QJsonObject{}},
                                     {QStringLiteral("layers"), QJsonArray{background}}})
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

// A window holding one Map3DView with the three markers, the route and the user position, and what it
// heard from the view.
QByteArray windowQml(bool tilted)
{
    QStringList stops;
    for (qsizetype i = 0; i < markers.size(); ++i)
        stops << QStringLiteral("{latitude: %1, longitude: %2, label: \"%3\", color: \"#80e11d48\"}")
                     .arg(markers.at(i).latitude(), 0, 'f', 6).arg(markers.at(i).longitude(), 0, 'f', 6)
                     .arg(labels.at(i));
    QStringList route;
    for (const QGeoCoordinate& point : markers)
        route << jsPoint(point);
    return QStringLiteral(R"(
import QtQuick
import Kolavia

Window {
    id: root
    property var stopTaps: []
    property var mapTaps: []
    property var answer
    property int answers: 0
    width: 400
    height: 700
    visible: true

    function run(page, script) {
        page.runJavaScript(script, result => { root.answer = result; root.answers += 1 })
    }

    Map3DView {
        anchors.fill: parent
        stops: %1
        route: %2
        userPosition: (%3)
        initialTilt: %4
        onStopTapped: index => root.stopTaps = root.stopTaps.concat([index])
        onMapTapped: (latitude, longitude) => root.mapTaps = root.mapTaps.concat([[latitude, longitude]])
    }
}
)").arg(qmlList(stops), qmlList(route), jsPoint(QGeoCoordinate(3.8600, 11.5150)),
        tilted ? QStringLiteral("true") : QStringLiteral("false")).toUtf8();
}

bool near(const QColor& seen, const QColor& expected, int tolerance = 24)
{
    return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance
           && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

// The page's script globals (map.js) are reachable from the test's scripts.
constexpr char settledScript[] =
    "JSON.stringify(map !== null && map.loaded() && !map.isMoving() && map.getLayer('kolavia-markers') !== undefined"
    " && labels.length === 3)";

}   // namespace

class MapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_styleServer.setResponder([](const RawHttpServer::Request&) {
            return RawHttpServer::Reply{crossOriginAnswer("application/json", planStyle())};
        });
        m_imageryServer.setResponder([png = TestPictures::png(QSize(256, 256), tileColour)](const RawHttpServer::Request&) {
            return RawHttpServer::Reply{crossOriginAnswer("image/png", png)};
        });
        QVERIFY(m_styleServer.listen());
        QVERIFY(m_imageryServer.listen());
        qputenv("KOLAVIA_MAP_STYLE_URL", (m_styleServer.baseUrl() + QStringLiteral("/styles/liberty")).toUtf8());
        qputenv("KOLAVIA_IMAGERY_URL", m_imageryServer.baseUrl().toUtf8());
    }

    void init() { WarningPolicy::failOnUnexpectedWarnings(); }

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
                return {text: marker.getElement().textContent, dx: box.left + box.width / 2 - at.x,
                        dy: box.top + box.height / 2 - at.y, size: getComputedStyle(marker.getElement()).fontSize};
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
        QVERIFY(waitForPage(QByteArray(settledScript).replace("map.loaded()", "map.getSource('satellite') !== undefined && map.loaded()")));
        QCOMPARE(ask("JSON.stringify(map.queryRenderedFeatures({layers: ['kolavia-markers']}).length)").toInt(), 3);
        // Tiles fade in.
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(QPointF(6, 6)), tileColour), 10000);
        screenshot(QStringLiteral("map_satellite_1280"));

        QVERIFY(click(QStringLiteral("mapSatelliteSwitch")));
        QVERIFY(waitForPage(QByteArray(settledScript).replace("map.loaded()", "map.getLayer('background') !== undefined && map.loaded()")));
        QCOMPARE(ask("JSON.stringify(map.queryRenderedFeatures({layers: ['kolavia-markers']}).length)").toInt(), 3);
        QVERIFY(scene()->pageProblem().isEmpty());
    }

private:
    // Opens the window at `width` and waits until the map has drawn everything and stands still.
    bool open(bool tilted, int width)
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->loadData(windowQml(tilted));
        if (m_engine->rootObjects().isEmpty())
            return false;
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        m_window->resize(width, 700);
        if (!QTest::qWaitForWindowExposed(m_window))
            return false;
        return QTest::qWaitFor([this] { return scene() && scene()->ready(); }, 30000) && waitForPage(settledScript);
    }

    QQuickItem* page() const
    {
        return m_window ? m_window->findChild<QQuickItem*>(QStringLiteral("mapPage")) : nullptr;
    }

    Map3DScene* scene() const
    {
        return m_window ? m_window->findChild<Map3DScene*>() : nullptr;
    }

    // Runs `script` (whose value is a JSON text) in the page and gives back the parsed value.
    QJsonValue ask(const QString& script)
    {
        const int before = m_window->property("answers").toInt();
        QMetaObject::invokeMethod(m_window, "run", Q_ARG(QVariant, QVariant::fromValue(page())), Q_ARG(QVariant, script));
        if (!QTest::qWaitFor([&] { return m_window->property("answers").toInt() > before; }, 10000))
            return {};
        const QByteArray json = m_window->property("answer").toString().toUtf8();
        return QJsonDocument::fromJson("[" + json + "]").array().at(0);
    }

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
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

QTEST_MAIN(MapTest)
#include "tst_gui_map.moc"
