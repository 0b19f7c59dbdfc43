// The directions screen and the shared point screen on the real backend, with routes from a loopback
// server speaking the OSRM format and the position from an NMEA log: a route with its banner, steps and
// arrow, the straight-line fallback, no position and "Réessayer", a change of mode asking for exactly one
// route, at 400 and 1280 px; and the rain warning banner alone.

#include "RawHttpServer.h"
#include "SignedInTestCase.h"

#include "models/Destination.h"
#include "services/DirectionsService.h"
#include "services/LocationService.h"
#include "services/WeatherInfo.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// The environment variable holding the path of the NMEA log that supplies the position; init
// points it at the Yaoundé log, the no-position tests point it at a file that does not exist, and
// cleanup removes it so one test's choice never reaches the next.
constexpr char kNmeaSource[] = "KOLAVIA_NMEA_SOURCE";

// The NMEA log's fix, 03°52.002' N, reads as 3 + 52.002 / 60 degrees, which is not 3.8667 exactly: the
// route's coordinates are written in the shortest form that reads back as that number.
const QByteArray fixToMontFebe("11.5167,3.8667000000000002;11.4939,3.8934?");

// From the NMEA log's fix (3.8667, 11.5167) to Mont Fébé, on foot, in two legs of steps.
const QByteArray osrmAnswer = R"({
  "code": "Ok",
  "routes": [{
    "distance": 3450.2, "duration": 3900,
    "geometry": {"type": "LineString", "coordinates": [[11.5167, 3.8667], [11.51, 3.875], [11.4939, 3.8934]]},
    "legs": [{"distance": 3450.2, "duration": 3900, "steps": [
      {"distance": 1200, "name": "Boulevard du 20 Mai",
       "geometry": {"coordinates": [[11.5167, 3.8667], [11.51, 3.875]]}, "maneuver": {"type": "depart"}},
      {"distance": 2250.2, "name": "",
       "geometry": {"coordinates": [[11.51, 3.875], [11.4939, 3.8934]]},
       "maneuver": {"type": "turn", "modifier": "slight right"}},
      {"distance": 0, "name": "Route du Mont Fébé",
       "geometry": {"coordinates": [[11.4939, 3.8934]]}, "maneuver": {"type": "arrive"}}]}]
  }]
})";

// The destination handed to the window's openDirections; its coordinates are the route's end,
// written longitude first as "11.4939,3.8934" at the tail of fixToMontFebe, so changing either
// value breaks the request-target checks.
Destination monFebe()
{
    Destination place;
    place.id = QStringLiteral("mont-febe");
    place.name = QStringLiteral("Mont Fébé");
    place.category = QStringLiteral("nature");
    place.lat = 3.8934;
    place.lng = 11.4939;
    return place;
}

}   // namespace

// Every test shares one loopback routing server; init gives it the walking answer and an empty
// request log, so a test that wants another answer sets it after init, and requestCount counts
// only that test's requests.
class DirectionsTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The environment is prepared before the base class's own set-up runs, and the server must be
    // listening before its URL is exported, because the URL carries the port it was given.
    void initTestCase()
    {
        // QtTest marks its processes so that Qt Positioning hides the plugins that reach real devices;
        // the NMEA reader is wanted here, on a log file.
        qunsetenv("QT_QTESTLIB_RUNNING");
        // If the loopback server cannot bind, the whole test case stops here instead of each test
        // timing out on a missing route.
        QVERIFY(m_router.listen());
        qputenv("KOLAVIA_ROUTING_URL", m_router.baseUrl().toUtf8());
        SignedInTestCase::initTestCase();
    }

    // The base init runs first, then the position log and the default answer are set again, since
    // a test may have replaced either; clearing the requests lets each test expect exactly one or
    // two route requests.
    void init()
    {
        SignedInTestCase::init();
        qputenv(kNmeaSource, QFile::encodeName(QFINDTESTDATA("../core/data/yaounde-centre.nmea")));
        m_router.setAnswer(RawHttpServer::json(200, osrmAnswer));
        m_router.clearRequests();
    }

    // The variable is unset after the base cleanup so a missing-file path set by a no-position
    // test cannot affect the next test's position.
    void cleanup()
    {
        SignedInTestCase::cleanup();
        qunsetenv(kNmeaSource);
    }

    // Four rows pair each width with French in the light theme and English in the dark theme, so
    // each language is checked at both widths.
    void route_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        QTest::newRow("400 fr light") << 400 << "fr" << "light";
        QTest::newRow("1280 fr light") << 1280 << "fr" << "light";
        QTest::newRow("400 en dark") << 400 << "en" << "dark";
        QTest::newRow("1280 en dark") << 1280 << "en" << "dark";
    }

    // The walking route's banner, steps and arrow; another mode asks for one route, the current mode none.
    void route()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(QString, theme);
        // Picks between the French and English versions of every expected string below.
        const bool french = language == QLatin1String("fr");
        QVERIFY(openDirections(width, language, theme));

        // The summary comes from the answer's totals: 3450.2 m shows as "3.5 km" and 3900 s is 65
        // minutes, shown as "1h05"; the long timeout covers reading a fix from the log and then
        // asking for the route.
        QTRY_COMPARE_WITH_TIMEOUT(m_gui.textOf(QStringLiteral("directionsSummaryText")),
                                  french ? QStringLiteral("Trajet à pied : 3.5 km · 1h05")
                                         : QStringLiteral("Route (on foot): 3.5 km · 1h05"),
                                  15000);
        QCOMPARE(m_gui.textOf(QStringLiteral("titleBarTitle")),
                 french ? QStringLiteral("Itinéraire vers Mont Fébé") : QStringLiteral("Directions to Mont Fébé"));
        // Exactly one request: opening the screen asks for the walking route once, with no repeat
        // as the position settles.
        QCOMPARE(m_router.requestCount(), 1);
        // The target starts with the foot profile and then the coordinate list, start first and
        // destination second; fixToMontFebe ends with "?", so the check also proves nothing
        // follows the two points before the query.
        QVERIFY2(m_router.requests().first().target().startsWith("/routed-foot/route/v1/foot/" + fixToMontFebe),
                 m_router.requests().first().target().constData());
        // The answer has three steps, depart, turn and a zero-distance arrive, and all three are
        // listed, the arrival included.
        QCOMPARE(m_gui.countVisible(QStringLiteral("directionsStep")), 3);
        QCOMPARE(m_gui.textOf(QStringLiteral("directionsStepInstruction")),
                 french ? QStringLiteral("Départ sur Boulevard du 20 Mai") : QStringLiteral("Head off on Boulevard du 20 Mai"));
        // With a route in hand the straight-line fallback must not be shown, while the direction
        // arrow still is.
        QVERIFY(!m_gui.find(QStringLiteral("directionsStraightLine")));
        QVERIFY(m_gui.find(QStringLiteral("directionArrow")));
        // Mont Fébé lies north-west of the fix: with no compass the arrow points there from north.
        QCOMPARE(m_gui.textOf(QStringLiteral("directionArrowHint")),
                 french ? QStringLiteral("Tournez à gauche") : QStringLiteral("Turn left"));
        QCOMPARE(m_gui.textOf(QStringLiteral("directionArrowCompassNote")),
                 french ? QStringLiteral("Boussole indisponible - direction approximative")
                        : QStringLiteral("Compass unavailable - approximate direction"));
        // The map gets the route geometry's three coordinates as its line and a user position
        // taken from the fix.
        QQuickItem* map = m_gui.find(QStringLiteral("map3DView"));
        QVERIFY(map);
        QCOMPARE(map->property("route").toList().size(), 3);
        QVERIFY(!map->property("userPosition").isNull());
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("directions-route-%1-%2-%3").arg(width).arg(language, theme));

        // Switching to car asks for a second route on the driving profile, and the summary's
        // prefix changes to the car's wording.
        QVERIFY(m_gui.click(QStringLiteral("segment_car")));
        QTRY_COMPARE(m_router.requestCount(), 2);
        QVERIFY(m_router.requests().last().target().startsWith("/routed-car/route/v1/driving/"));
        QTRY_VERIFY(m_gui.textOf(QStringLiteral("directionsSummaryText"))
                        .startsWith(french ? QStringLiteral("Trajet voiture : ") : QStringLiteral("Route (car): ")));
        QVERIFY(m_gui.click(QStringLiteral("segment_car")));
        // A fixed wait is used because the check is that nothing happens: a retrying compare would
        // pass before a stray request could arrive.
        QTest::qWait(300);
        QCOMPARE(m_router.requestCount(), 2);
    }

    // No route from the server: the straight-line distance in the error colours.
    void straightLineWithoutRoute_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    void straightLineWithoutRoute()
    {
        QFETCH(int, width);
        // A 500 answer makes the route unavailable, which is what brings up the straight-line
        // fallback.
        m_router.setAnswer(RawHttpServer::json(500, R"({"message": "down"})"));
        QVERIFY(openDirections(width, QStringLiteral("fr"), QStringLiteral("light")));
        // The expected distance is computed with the same LocationService functions from the fix
        // to Mont Fébé, so the text check follows their rounding and formatting instead of a
        // hard-coded number.
        const QString distance = LocationService::formatKm(LocationService::haversineKm(3.8667, 11.5167, 3.8934, 11.4939));
        QVERIFY(m_gui.waitFor(QStringLiteral("directionsStraightLine"), 15000));
        QCOMPARE(m_gui.textOf(QStringLiteral("directionsStraightLineText")),
                 QStringLiteral("Trajet indisponible pour le moment (serveur de calcul d'itinéraire injoignable). "
                                "Distance à vol d'oiseau : %1.").arg(distance));
        // Without a route there is neither a summary nor any step row.
        QVERIFY(!m_gui.find(QStringLiteral("directionsSummary")));
        QCOMPARE(m_gui.countVisible(QStringLiteral("directionsStep")), 0);
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("directions-straight-line-%1-fr-light").arg(width));
    }

    // No position: the message and "Réessayer", which loads again once a position can be had.
    void noPosition_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    void noPosition()
    {
        QFETCH(int, width);
        // A log path that does not exist leaves the screen with no position at all.
        qputenv(kNmeaSource, "/nonexistent/kolavia/trip.nmea");
        QVERIFY(openDirections(width, QStringLiteral("fr"), QStringLiteral("light")));
        QVERIFY(m_gui.waitFor(QStringLiteral("directionsNoPosition"), 15000));
        QCOMPARE(m_gui.textOf(QStringLiteral("errorViewText")),
                 QStringLiteral("Impossible d'obtenir votre position actuelle.\nVérifiez que la localisation est "
                                "activée et autorisée pour l'application."));
        QCOMPARE(m_gui.textOf(QStringLiteral("errorViewRetry")), QStringLiteral("Réessayer"));
        // Without a start point no route is requested.
        QCOMPARE(m_router.requestCount(), 0);
        m_gui.waitForFrame();
        m_gui.screenshot(QStringLiteral("directions-no-position-%1-fr-light").arg(width));

        // The real log is restored before "Réessayer" is pressed, so the retry can read a fix and
        // load the same walking route as the route test.
        qputenv(kNmeaSource, QFile::encodeName(QFINDTESTDATA("../core/data/yaounde-centre.nmea")));
        QVERIFY(m_gui.click(QStringLiteral("errorViewRetry")));
        QTRY_COMPARE_WITH_TIMEOUT(m_gui.textOf(QStringLiteral("directionsSummaryText")),
                                  QStringLiteral("Trajet à pied : 3.5 km · 1h05"), 15000);
        QVERIFY(!m_gui.find(QStringLiteral("directionsNoPosition")));
    }

    // No position: a place of the catalogue, found by the sheet's own search, becomes the start; the
    // route is asked from it and the start is named.
    void chosenStartPoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    void chosenStartPoint()
    {
        QFETCH(int, width);
        // Same missing position as noPosition, but here the way out is choosing a start instead of
        // retrying.
        qputenv(kNmeaSource, "/nonexistent/kolavia/trip.nmea");
        QVERIFY(openDirections(width, QStringLiteral("fr"), QStringLiteral("light")));
        QVERIFY(m_gui.waitFor(QStringLiteral("directionsNoPosition"), 15000));
        QCOMPARE(m_gui.textOf(QStringLiteral("chooseStartButton")), QStringLiteral("Choisir un point de départ"));
        QVERIFY(m_gui.find(QStringLiteral("chooseStartOnMap")));
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("directions-choose-start-%1-fr-light").arg(width));

        QVERIFY(m_gui.click(QStringLiteral("chooseStartButton")));
        QQuickItem* field = m_gui.waitFor(QStringLiteral("startPointSearchField"));
        QVERIFY(field);
        QVERIFY(m_gui.waitForRest(field));
        // Typing "mokolo" narrows the catalogue list to the single matching place that is checked
        // next.
        QVERIFY(m_gui.type(field, QStringLiteral("mokolo")));
        // The one row of the last search: the list shown when the sheet opened (every place) goes first.
        QTRY_COMPARE(m_gui.countVisible(QStringLiteral("startPointResult")), 1);
        QQuickItem* first = m_gui.find(QStringLiteral("startPointResult"));
        QVERIFY(m_gui.waitForRest(first));
        // The row's model entry supplies the name checked here and the latitude and longitude used
        // to build the expected request.
        const QVariantMap place = first->property("modelData").toMap();
        QVERIFY2(place.value(QStringLiteral("name")).toString().contains(QStringLiteral("Mokolo")),
                 qPrintable(place.value(QStringLiteral("name")).toString()));
        m_gui.screenshot(QStringLiteral("directions-start-sheet-%1-fr-light").arg(width));
        QVERIFY(m_gui.click(first));

        // On failure the message shows the start text, the straight-line text and the request
        // count, which tell apart a start that was never taken, a failed route and a route never
        // asked for.
        QTRY_VERIFY2_WITH_TIMEOUT(m_gui.textOf(QStringLiteral("directionsSummaryText"))
                                      == QStringLiteral("Trajet à pied : 3.5 km · 1h05"),
                                  qPrintable(QStringLiteral("start: \"%1\", straight line: \"%2\", route requests: %3")
                                                 .arg(m_gui.textOf(QStringLiteral("directionsStartText")),
                                                      m_gui.textOf(QStringLiteral("directionsStraightLineText")))
                                                 .arg(m_router.requestCount())),
                                  15000);
        QCOMPARE(m_gui.textOf(QStringLiteral("directionsStartText")),
                 QStringLiteral("Départ : ") + place.value(QStringLiteral("name")).toString());
        QVERIFY(!m_gui.find(QStringLiteral("directionsNoPosition")));
        QCOMPARE(m_router.requestCount(), 1);
        // The expected start is formatted by DirectionsService::coordinateText itself, so the
        // check follows the service's number format; the ";" after it marks the start as the first
        // of the two points.
        const QByteArray from = DirectionsService::coordinateText({MapPoint::of(place.value(QStringLiteral("latitude")).toDouble(),
                                                                                place.value(QStringLiteral("longitude")).toDouble())})
                                    .toLatin1();
        QVERIFY2(m_router.requests().first().target().startsWith("/routed-foot/route/v1/foot/" + from + ";"),
                 m_router.requests().first().target().constData());
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("directions-chosen-start-%1-fr-light").arg(width));
    }

    // Opened wide, then narrowed to a phone's width: the page lays itself out again, the map above the
    // details with its switches inside it.
    void narrowedPageLaysItselfOutAgain()
    {
        // Opened wide in English and dark, then narrowed once the summary exists, so the test
        // covers the switch between layouts rather than a page built narrow.
        QVERIFY(openDirections(1280, QStringLiteral("en"), QStringLiteral("dark")));
        QTRY_VERIFY_WITH_TIMEOUT(m_gui.find(QStringLiteral("directionsSummaryText")), 15000);
        m_gui.resize({400, 800});
        // Resizing is not immediate; the checks wait until the window really is 400 px wide.
        QTRY_COMPARE(m_gui.window()->width(), 400);
        QQuickItem* map = m_gui.find(QStringLiteral("map3DView"));
        QQuickItem* details = m_gui.find(QStringLiteral("directionsDetails"));
        QVERIFY(map && details);
        const QRectF window(QPointF(), m_gui.window()->size());
        QTRY_VERIFY(window.contains(map->mapRectToScene(QRectF(0, 0, map->width(), map->height()))));
        const QRectF mapBox = map->mapRectToScene(QRectF(0, 0, map->width(), map->height()));
        // In the narrow layout the map takes a fixed height of 280 px, with the details placed
        // below its bottom edge.
        QCOMPARE(mapBox.height(), 280.0);
        QVERIFY(details->mapToScene(QPointF()).y() >= mapBox.bottom());
        QVERIFY(window.contains(details->mapRectToScene(QRectF(0, 0, details->width(), details->height()))));
        // Both map switches must lie within the map's own box, not in the details below it.
        for (const char* name : {"mapSatelliteSwitch", "mapTiltSwitch"}) {
            QQuickItem* button = m_gui.find(QLatin1String(name));
            QVERIFY2(button, name);
            QVERIFY2(mapBox.contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))), name);
        }
        QQuickItem* summary = m_gui.find(QStringLiteral("directionsSummaryText"));
        QVERIFY(summary);
        // The summary's right edge stays inside the window, so its text does not run past the
        // narrow page.
        QVERIFY(summary->mapRectToScene(QRectF(0, 0, summary->width(), summary->height())).right() <= window.right());
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("directions-narrowed-400-en-dark"));
    }

    void sharedPoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("routeAvailable");
        // Each width runs once with a route and once with an answer that has none.
        QTest::newRow("400 with route") << 400 << true;
        QTest::newRow("1280 with route") << 1280 << true;
        QTest::newRow("400 without route") << 400 << false;
        QTest::newRow("1280 without route") << 1280 << false;
    }

    // By car first; another mode loads again, the current one does nothing.
    void sharedPoint()
    {
        QFETCH(int, width);
        QFETCH(bool, routeAvailable);
        // A 200 answer with code "NoRoute" and an empty route list gives the unavailable message
        // and an empty map line.
        if (!routeAvailable)
            m_router.setAnswer(RawHttpServer::json(200, R"({"code": "NoRoute", "routes": []})"));
        QVERIFY(m_gui.openHome({width, 800}));
        // openLocationView takes latitude, longitude and label as variants; these are Mont Fébé's
        // coordinates, which is why the request target again contains fixToMontFebe.
        QMetaObject::invokeMethod(m_gui.window(), "openLocationView", Q_ARG(QVariant, 3.8934), Q_ARG(QVariant, 11.4939),
                                  Q_ARG(QVariant, QStringLiteral("Chez Awa")));
        QVERIFY(m_gui.waitFor(QStringLiteral("locationViewScreen")));
        m_gui.waitForPagesToSettle();
        QCOMPARE(m_gui.textOf(QStringLiteral("titleBarTitle")), QStringLiteral("Chez Awa"));
        const QString expected = routeAvailable ? QStringLiteral("3.5 km · 1h05") : QStringLiteral("Itinéraire indisponible pour le moment.");
        QTRY_COMPARE_WITH_TIMEOUT(m_gui.textOf(QStringLiteral("locationViewSummary")), expected, 15000);
        // The shared point opens in car mode, so its one request goes to the driving profile.
        QCOMPARE(m_router.requestCount(), 1);
        QVERIFY2(m_router.requests().first().target().startsWith("/routed-car/route/v1/driving/" + fixToMontFebe),
                 m_router.requests().first().target().constData());
        QQuickItem* map = m_gui.find(QStringLiteral("map3DView"));
        QVERIFY(map);
        // Three points from the answer's geometry with a route, none without one.
        QCOMPARE(map->property("route").toList().size(), routeAvailable ? 3 : 0);
        // The first stop on the map carries the label passed to openLocationView.
        QCOMPARE(map->property("stops").toList().first().toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Chez Awa"));
        // The map fills the page under the card; its switches stand above the card, within reach.
        QQuickItem* card = m_gui.find(QStringLiteral("locationViewCard"));
        QVERIFY(card);
        for (const char* name : {"mapTiltSwitch", "mapSatelliteSwitch"}) {
            QQuickItem* mapSwitch = m_gui.find(QString::fromLatin1(name));
            QVERIFY(mapSwitch);
            // Each switch's bottom edge must be at or above the card's top edge, so the card never
            // covers it.
            QTRY_VERIFY(mapSwitch->mapToScene(QPointF(0, mapSwitch->height())).y() <= card->mapToScene(QPointF()).y());
        }
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("location-view-%1-%2-fr-light").arg(width).arg(routeAvailable ? "route" : "no-route"));

        // Car is already the mode, so pressing it asks nothing; walking then asks once on the foot
        // profile, and the summary ends the same because the server answer is unchanged.
        QVERIFY(m_gui.click(QStringLiteral("locationViewMode_car")));
        QTest::qWait(300);
        QCOMPARE(m_router.requestCount(), 1);
        QVERIFY(m_gui.click(QStringLiteral("locationViewMode_walk")));
        QTRY_COMPARE_WITH_TIMEOUT(m_router.requestCount(), 2, 15000);
        QVERIFY(m_router.requests().last().target().startsWith("/routed-foot/route/v1/foot/"));
        QTRY_COMPARE_WITH_TIMEOUT(m_gui.textOf(QStringLiteral("locationViewSummary")), expected, 15000);
    }

    void sharedPointWithoutPosition()
    {
        // With no position the shared point shows its own message and never asks for a route.
        qputenv(kNmeaSource, "/nonexistent/kolavia/trip.nmea");
        QVERIFY(m_gui.openHome({400, 800}));
        QMetaObject::invokeMethod(m_gui.window(), "openLocationView", Q_ARG(QVariant, 3.8934), Q_ARG(QVariant, 11.4939),
                                  Q_ARG(QVariant, QStringLiteral("Chez Awa")));
        QVERIFY(m_gui.waitFor(QStringLiteral("locationViewScreen")));
        QTRY_COMPARE_WITH_TIMEOUT(m_gui.textOf(QStringLiteral("locationViewSummary")),
                                  QStringLiteral("Position actuelle indisponible - activez la localisation."), 15000);
        QCOMPARE(m_router.requestCount(), 0);
    }

    // The banner on its own: the rainy stops named in order, nothing when no stop expects rain.
    void rainWarningBanner_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        QTest::newRow("fr light") << "fr" << "light";
        QTest::newRow("en dark") << "en" << "dark";
    }

    void rainWarningBanner()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        // The preferences are written before the home screen opens so the window starts in that
        // language and theme.
        GuiHarness::setPreference(QStringLiteral("language_code"), language);
        GuiHarness::setPreference(QStringLiteral("theme_mode"), theme);
        QVERIFY(m_gui.openHome({400, 800}, false));
        // The component is created in the window's engine so that the Kolavia module and AppTheme
        // resolve as they do in the app.
        QQmlComponent component(qmlEngine(m_gui.window()));
        // The banner sits 16 px from the left with a width of 368, leaving equal 16 px margins
        // inside the 400 px holder.
        component.setData("import QtQuick\nimport Kolavia\nRectangle { color: AppTheme.background\n"
                          "  RainWarningBanner { objectName: \"banner\"; x: 16; y: 16; width: 368 } }",
                          QUrl());
        // The unique_ptr deletes the holder when the test ends, early failures included;
        // setParentItem only sets the visual parent, not the QObject owner.
        std::unique_ptr<QQuickItem> holder(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(holder, qPrintable(component.errorString()));
        holder->setParentItem(m_gui.window()->contentItem());
        holder->setSize(QSizeF(400, 800));
        // A high z keeps the banner holder above the home screen for the screenshot.
        holder->setZ(1000);
        QQuickItem* banner = holder->findChild<QQuickItem*>(QStringLiteral("banner"));
        QVERIFY(banner);
        // Before any stops are given the banner stays hidden.
        QVERIFY(!banner->isVisible());

        // Builds a stop whose weather is a WeatherInfo with the given code, or a null value when
        // no code is given.
        const auto stop = [](const char* name, std::optional<int> code) {
            return QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                               {QStringLiteral("weather"), code ? QVariant::fromValue(WeatherInfo{24, *code, true})
                                                                : QVariant::fromValue(nullptr)}};
        };
        // Of the four stops, only those with codes 61 and 95 are expected in the text, in list
        // order; code 2 and the stop with no weather are left out.
        banner->setProperty("stops", QVariantList{stop("Marché Mokolo", 61), stop("Mont Fébé", 2),
                                                  stop("Musée national", std::nullopt), stop("Lac municipal", 95)});
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(m_gui.textOf(QStringLiteral("rainWarningText")),
                 language == QLatin1String("fr")
                     ? QStringLiteral("Pluie prévue pour : Marché Mokolo, Lac municipal. Pensez à prévoir une activité "
                                      "intérieure de secours.")
                     : QStringLiteral("Rain expected for: Marché Mokolo, Lac municipal. Consider planning an indoor "
                                      "backup activity."));
        m_gui.waitForFrame();
        m_gui.screenshot(QStringLiteral("rain-warning-400-%1-%2").arg(language, theme));

        // One stop with code 50 gives nothing to warn about, so the banner hides.
        banner->setProperty("stops", QVariantList{stop("Mont Fébé", 50)});
        QTRY_VERIFY(!banner->isVisible());
        // A hidden banner also collapses to zero height, taking no room in the layout that holds
        // it.
        QCOMPARE(banner->height(), 0.0);
    }

private:
    // Returns false at the first step that fails, so the caller's QVERIFY reports it; a true
    // result means the directions screen exists and the page transitions have settled.
    bool openDirections(int width, const QString& language, const QString& theme)
    {
        GuiHarness::setPreference(QStringLiteral("language_code"), language);
        GuiHarness::setPreference(QStringLiteral("theme_mode"), theme);
        if (!m_gui.openHome({width, 800}, false))
            return false;
        // The window's openDirections receives the Destination wrapped in a QVariant.
        QMetaObject::invokeMethod(m_gui.window(), "openDirections", Q_ARG(QVariant, QVariant::fromValue(monFebe())));
        if (!m_gui.waitFor(QStringLiteral("directionsScreen")))
            return false;
        m_gui.waitForPagesToSettle();
        return true;
    }

    // The loopback server answering route requests; it listens once for the whole case, and its
    // URL is exported in initTestCase.
    RawHttpServer m_router;
};

QTEST_MAIN(DirectionsTest)
#include "tst_gui_directions.moc"
