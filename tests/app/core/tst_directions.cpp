// Routes: the instruction texts, the labels, map points and the coordinate text, the direction arrow's
// hints and turn count, and route requests against a loopback peer that answers as an OSRM server.
#include "CoreTest.h"
#include "ManualClock.h"
#include "RawHttpServer.h"

#include "core/AppStrings.h"
#include "screens/DirectionArrowState.h"
#include "screens/DirectionsScreenState.h"
#include "services/DirectionsService.h"
#include "services/RouteLabels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A document that is not a JSON object, such as an array or invalid text, yields an empty
// QJsonObject.
QJsonObject parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// A route of two legs as an OSRM server gives it: a line of three points, a step without a line of its
// own (left out), unnamed and named roads.
const QByteArray osrmAnswer = R"({
  "code": "Ok",
  "routes": [{
    "distance": 1234.5, "duration": 3570, "weight_name": "routability", "weight": 1402.1,
    "geometry": {"type": "LineString", "coordinates": [[11.5021, 3.848], [11.507, 3.849], [11.5121, 3.85]]},
    "legs": [
      {"distance": 700, "duration": 2000, "summary": "",
       "steps": [
         {"distance": 420.4, "duration": 300, "name": " Avenue Kennedy ", "mode": "walking",
          "geometry": {"type": "LineString", "coordinates": [[11.5021, 3.848], [11.505, 3.8485]]},
          "maneuver": {"type": "depart", "location": [11.5021, 3.848], "bearing_after": 80}},
         {"distance": 0, "duration": 0, "name": "", "geometry": {"coordinates": []},
          "maneuver": {"type": "arrive"}}]},
      {"distance": 534.5, "duration": 1570, "summary": "",
       "steps": [
         {"distance": 534.5, "duration": 1500, "name": "",
          "geometry": {"type": "LineString", "coordinates": [[11.505, 3.8485], [11.5121, 3.85]]},
          "maneuver": {"type": "turn", "modifier": "left", "location": [11.505, 3.8485]}},
         {"distance": 0, "duration": 0, "name": "Rue de Narvik",
          "geometry": {"type": "LineString", "coordinates": [[11.5121, 3.85]]},
          "maneuver": {"type": "arrive", "location": [11.5121, 3.85]}}]}]
  }],
  "waypoints": []
})";

// Runs one route request on a given clock and records when it ends, so silentServer can check
// completion while it moves time forward by hand.
struct RouteRequest
{
    bool finished = false;
    std::optional<RouteResult> route;

    // The caller must keep the returned task alive. finished is set only after fetchRoute has
    // returned, whether or not a route came back.
    QCoro::Task<> run(QList<MapPoint> points, TransportMode mode, WaitClock& clock)
    {
        route = co_await DirectionsService::fetchRoute(std::move(points), mode, clock);
        finished = true;
    }
};

// MapPoint::of takes latitude first, but the request sends longitude first (see transportWords).
const QList<MapPoint> yaoundeTrip{MapPoint::of(3.848, 11.5021), MapPoint::of(3.85, 11.5121)};

}   // namespace

class TestDirections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The router listens on loopback. The environment variable sends every DirectionsService
        // request to it and must be set before the first one.
        QVERIFY(m_router.listen());
        qputenv("KOLAVIA_ROUTING_URL", m_router.baseUrl().toUtf8());
    }

    void init()
    {
        // Each test starts with no custom responder, the standard OSRM answer and an empty request
        // log, so request counts begin at zero.
        m_router.setResponder(nullptr);
        m_router.setAnswer(RawHttpServer::json(200, osrmAnswer));
        m_router.clearRequests();
    }

    // Each row gives one OSRM step, a language, and the instruction text expected for them.
    void instruction_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        const QString fr = QStringLiteral("fr");
        const QString en = QStringLiteral("en");
        // The road name is trimmed. "arrive" ignores both name and modifier, and rotary reads like
        // roundabout.
        QTest::newRow("depart, name trimmed") << QByteArray(R"({"name": "  Avenue Kennedy ", "maneuver": {"type": "depart"}})") << fr << "Départ sur Avenue Kennedy";
        QTest::newRow("arrive") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "arrive", "modifier": "left"}})") << fr << "Arrivée à destination";
        QTest::newRow("roundabout") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "roundabout", "modifier": "right"}})") << fr << "Prenez le rond-point vers Rue A";
        QTest::newRow("rotary") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "rotary"}})") << fr << "Prenez le rond-point vers Rue A";
        QTest::newRow("turn left") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "turn", "modifier": "left"}})") << fr << "Tournez à gauche sur Rue A";
        // A missing or blank name becomes "la route". "straight" is still read as a turn.
        QTest::newRow("turn sharp right, no name") << QByteArray(R"({"maneuver": {"type": "turn", "modifier": "sharp right"}})") << fr << "Tournez fortement à droite sur la route";
        QTest::newRow("turn slight left, blank name") << QByteArray(R"({"name": "   ", "maneuver": {"type": "turn", "modifier": "slight left"}})") << fr << "Tournez légèrement à gauche sur la route";
        QTest::newRow("turn straight") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "turn", "modifier": "straight"}})") << fr << "Tournez tout droit sur Rue A";
        // A turn without a modifier reads as "continue". An unknown modifier is inserted word for
        // word.
        QTest::newRow("turn without modifier") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "turn"}})") << fr << "Continuez sur Rue A";
        QTest::newRow("unknown modifier kept") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "turn", "modifier": "slightly sideways"}})") << fr << "Tournez slightly sideways sur Rue A";
        // "merge" and "new name" ignore their modifier, while "fork" and "end of road" use it when
        // present and read as "Restez" or "Continuez" without it.
        QTest::newRow("merge") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "merge", "modifier": "slight left"}})") << fr << "Rejoignez Rue A";
        QTest::newRow("fork with modifier") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "fork", "modifier": "slight right"}})") << fr << "À l'embranchement, restez légèrement à droite vers Rue A";
        QTest::newRow("fork without modifier") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "fork"}})") << fr << "Restez sur Rue A";
        QTest::newRow("end of road, uturn") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "end of road", "modifier": "uturn"}})") << fr << "En fin de route, tournez demi-tour sur Rue A";
        QTest::newRow("end of road without modifier") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "end of road"}})") << fr << "Continuez sur Rue A";
        QTest::newRow("new name") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "new name", "modifier": "right"}})") << fr << "Continuez sur Rue A";
        QTest::newRow("no maneuver") << QByteArray(R"({"name": "Rue A"})") << fr << "Continuez sur Rue A";
        // A name containing %1 %2 appears unchanged, so the road name is not treated as a format
        // argument.
        QTest::newRow("name with a placeholder") << QByteArray(R"({"name": "%1 %2", "maneuver": {"type": "turn", "modifier": "right"}})") << fr << "Tournez à droite sur %1 %2";
        QTest::newRow("english turn") << QByteArray(R"({"name": "Rue A", "maneuver": {"type": "turn", "modifier": "left"}})") << en << "Turn left onto Rue A";
        // "continue" has no special text of its own and, with no name, falls back to "the road" in
        // English.
        QTest::newRow("english fallback road") << QByteArray(R"({"maneuver": {"type": "continue"}})") << en << "Continue on the road";
    }

    void instruction()
    {
        QFETCH(QByteArray, step);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // The step must parse before it is rendered with the strings of the row's language.
        const std::optional<RouteStep> parsed = RouteStep::fromOsrmStep(parse(step));
        QVERIFY(parsed);
        QCOMPARE(parsed->instruction(AppStrings(language)), text);
    }

    // Each row has one field of the wrong JSON type, and the whole step must be rejected rather
    // than filled with a default. A distance given as the text "12" is not accepted as a number.
    void stepOfWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::newRow("maneuver not an object") << QByteArray(R"({"maneuver": "turn"})");
        QTest::newRow("type a number") << QByteArray(R"({"maneuver": {"type": 3}})");
        QTest::newRow("modifier a number") << QByteArray(R"({"maneuver": {"type": "turn", "modifier": 1}})");
        QTest::newRow("name an array") << QByteArray(R"({"name": [], "maneuver": {"type": "turn"}})");
        QTest::newRow("distance a text") << QByteArray(R"({"distance": "12", "maneuver": {"type": "turn"}})");
    }

    void stepOfWrongTypes()
    {
        QFETCH(QByteArray, step);
        QVERIFY(!RouteStep::fromOsrmStep(parse(step)));
    }

    // Below 1000 m, the distance is rounded half away from zero to whole metres. 999.6 rounds to
    // "1000 m" because the switch to kilometres depends on the unrounded value. From 1000 on, one
    // decimal is shown: 1234.5 gives "1.2 km".
    void distanceLabel_data()
    {
        QTest::addColumn<double>("meters");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0 m";
        QTest::newRow("999.4") << 999.4 << "999 m";
        QTest::newRow("half rounds away") << 12.5 << "13 m";
        QTest::newRow("999.6") << 999.6 << "1000 m";
        QTest::newRow("1000") << 1000.0 << "1.0 km";
        QTest::newRow("1234.5") << 1234.5 << "1.2 km";
    }

    void distanceLabel()
    {
        QFETCH(double, meters);
        QFETCH(QString, text);
        QCOMPARE(RouteLabels::distance(meters), text);
    }

    // Minutes are rounded half away from zero: 30 s gives 1 min, and 3570 s is 59.5 min, which
    // becomes 60 and shows as "1h". Past an hour, the minutes take two digits: 3900 s is 65 min,
    // shown as "1h05".
    void durationLabel_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("29 s") << 29.0 << "0 min";
        QTest::newRow("30 s rounds away") << 30.0 << "1 min";
        QTest::newRow("59 min") << 3540.0 << "59 min";
        QTest::newRow("59.5 min") << 3570.0 << "1h";
        QTest::newRow("3599 s") << 3599.0 << "1h";
        QTest::newRow("65 min") << 3900.0 << "1h05";
        QTest::newRow("150 min") << 9000.0 << "2h30";
    }

    void durationLabel()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(RouteLabels::duration(seconds), text);
    }

    // Latitude is clamped to -90..90. Longitude wraps into -180 up to but not including 180: 180
    // and 540 both become -180, and 190 becomes -170.
    void mapPoint_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("keptLatitude");
        QTest::addColumn<double>("keptLongitude");
        QTest::newRow("inside") << 3.848 << 11.5021 << 3.848 << 11.5021;
        QTest::newRow("north of the pole") << 95.0 << 0.0 << 90.0 << 0.0;
        QTest::newRow("south of the pole") << -100.0 << 0.0 << -90.0 << 0.0;
        QTest::newRow("180 east is 180 west") << 0.0 << 180.0 << 0.0 << -180.0;
        QTest::newRow("-180 stays") << 0.0 << -180.0 << 0.0 << -180.0;
        QTest::newRow("190 east") << 0.0 << 190.0 << 0.0 << -170.0;
        QTest::newRow("190 west") << 0.0 << -190.0 << 0.0 << 170.0;
        QTest::newRow("one and a half turns") << 0.0 << 540.0 << 0.0 << -180.0;
    }

    void mapPoint()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, keptLatitude);
        QFETCH(double, keptLongitude);
        const MapPoint point = MapPoint::of(latitude, longitude);
        QCOMPARE(point.latitude, keptLatitude);
        QCOMPARE(point.longitude, keptLongitude);
    }

    void coordinateText()
    {
        // Points are written longitude first, as "lon,lat", and joined by ";". Whole numbers keep
        // one decimal ("5.0"). 0.1 + 0.2 is written with every digit needed to read back the same
        // double. Longitude -190 has already wrapped to 170.
        QCOMPARE(DirectionsService::coordinateText({MapPoint::of(3.848, 11.5021), MapPoint::of(0.1 + 0.2, 5),
                                                    MapPoint::of(-4, -190)}),
                 QStringLiteral("11.5021,3.848;5.0,0.30000000000000004;170.0,-4.0"));
    }

    // Each mode key maps to its own service path and routing profile. For cars the profile is
    // "driving".
    void transportWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("walk") << "walk" << QByteArray("/routed-foot/route/v1/foot/");
        QTest::newRow("bike") << "bike" << QByteArray("/routed-bike/route/v1/bike/");
        QTest::newRow("car") << "car" << QByteArray("/routed-car/route/v1/driving/");
    }

    // The whole request: the service and profile of the mode, the points, the query, and no token.
    void transportWords()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, path);
        const std::optional<TransportMode> mode = TransportModes::fromKey(key);
        QVERIFY(mode);
        // No clock is passed here. The whole target is checked, including the longitude-first
        // points and the query, and no Authorization header may be sent.
        QVERIFY(CoreTest::await(DirectionsService::fetchRoute(yaoundeTrip, *mode)));
        QCOMPARE(m_router.requestCount(), 1);
        QCOMPARE(m_router.requests().first().target(),
                 path + "11.5021,3.848;11.5121,3.85?overview=full&geometries=geojson&steps=true");
        QVERIFY(m_router.lastHeader("Authorization").isEmpty());
    }

    void realAnswer()
    {
        const std::optional<RouteResult> route =
            CoreTest::await(DirectionsService::fetchRoute(yaoundeTrip, TransportMode::Walk));
        QVERIFY(route);
        // The route's line is read from the GeoJSON pairs, which are longitude first, into
        // latitude-first points.
        QVERIFY(route->coordinates() == (QList<MapPoint>{MapPoint::of(3.848, 11.5021), MapPoint::of(3.849, 11.507),
                                                         MapPoint::of(3.85, 11.5121)}));
        QCOMPARE(route->distanceMeters(), 1234.5);
        QCOMPARE(route->durationSeconds(), 3570.0);
        // 1234.5 m gives "1.2 km" and 3570 s gives "1h", through the same rules as the label
        // tables above.
        QCOMPARE(route->distanceLabel(), QStringLiteral("1.2 km"));
        QCOMPARE(route->durationLabel(), QStringLiteral("1h"));
        const AppStrings french;
        QStringList instructions;
        // The first leg's arrive step has an empty line and is left out, which leaves three steps.
        // The unnamed turn reads "la route", and 534.5 m rounds to 535 m.
        for (const RouteStep& step : route->steps())
            instructions << step.instruction(french) + QStringLiteral(" | ") + step.distanceLabel();
        QCOMPARE(instructions, (QStringList{QStringLiteral("Départ sur Avenue Kennedy | 420 m"),
                                            QStringLiteral("Tournez à gauche sur la route | 535 m"),
                                            QStringLiteral("Arrivée à destination | 0 m")}));
    }

    void fewerThanTwoPoints()
    {
        // With fewer than two points, including none, there is no route and no request reaches the
        // router.
        QVERIFY(!CoreTest::await(DirectionsService::fetchRoute({MapPoint::of(3.848, 11.5021)}, TransportMode::Car)));
        QVERIFY(!CoreTest::await(DirectionsService::fetchRoute({}, TransportMode::Car)));
        QCOMPARE(m_router.requestCount(), 0);
    }

    // Every answer here must give no route, though the request itself is still made once.
    void brokenAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no route") << RawHttpServer::json(200, R"({"code": "NoRoute", "routes": []})");
        QTest::newRow("routes missing") << RawHttpServer::json(200, R"({"code": "Ok"})");
        QTest::newRow("routes an object") << RawHttpServer::json(200, R"({"routes": {"distance": 1}})");
        // The distance as a text, a missing duration, and a coordinate pair of texts are each
        // enough to reject a route that is otherwise complete.
        QTest::newRow("distance a text") << RawHttpServer::json(200, QByteArray(osrmAnswer).replace("\"distance\": 1234.5", "\"distance\": \"1234.5\""));
        QTest::newRow("duration missing") << RawHttpServer::json(200, QByteArray(osrmAnswer).replace("\"duration\": 3570,", ""));
        QTest::newRow("geometry missing") << RawHttpServer::json(200, R"({"routes": [{"distance": 1, "duration": 1}]})");
        QTest::newRow("a pair of texts") << RawHttpServer::json(200, QByteArray(osrmAnswer).replace("[11.507, 3.849]", "[\"11.507\", \"3.849\"]"));
        QTest::newRow("legs an object") << RawHttpServer::json(200, R"({"routes": [{"distance": 1, "duration": 1, "geometry": {"coordinates": []}, "legs": {}}]})");
        // A coordinate pair with only one number in a step's line rejects the whole route.
        QTest::newRow("step's first pair short") << RawHttpServer::json(200, QByteArray(osrmAnswer).replace("[[11.505, 3.8485], [11.5121, 3.85]]", "[[11.505], [11.5121, 3.85]]"));
        QTest::newRow("maneuver a text") << RawHttpServer::json(200, QByteArray(osrmAnswer).replace("{\"type\": \"depart\", \"location\": [11.5021, 3.848], \"bearing_after\": 80}", "\"depart\""));
        QTest::newRow("not JSON") << RawHttpServer::answer(200, "text/html", "<html>Bad gateway</html>");
        QTest::newRow("JSON array") << RawHttpServer::json(200, "[]");
        // A status of 500 rejects the answer even though its body holds a valid route.
        QTest::newRow("HTTP 500 with a route") << RawHttpServer::json(500, osrmAnswer);
    }

    void brokenAnswer()
    {
        QFETCH(QByteArray, answer);
        m_router.setAnswer(answer);
        QVERIFY(!CoreTest::await(DirectionsService::fetchRoute(yaoundeTrip, TransportMode::Bike)));
        QCOMPARE(m_router.requestCount(), 1);
    }

    void routeWithoutLegs()
    {
        // A route without "legs" is accepted, with no steps and the two points of its line. This
        // differs from "legs" given as an object, which is rejected.
        m_router.setAnswer(RawHttpServer::json(200, R"({"routes": [{"distance": 10, "duration": 20,
            "geometry": {"coordinates": [[11.5, 3.8], [11.6, 3.9]]}}]})"));
        const std::optional<RouteResult> route = CoreTest::await(DirectionsService::fetchRoute(yaoundeTrip, TransportMode::Car));
        QVERIFY(route);
        QVERIFY(route->steps().isEmpty());
        QCOMPARE(route->coordinates().size(), 2);
    }

    // A server that takes the request and never answers: none once 10 s passed without a byte.
    void silentServer()
    {
        // An empty answer makes the peer accept the request and send nothing back.
        m_router.setAnswer({});
        ManualClock clock;
        RouteRequest request;
        // The task is kept in a variable so the coroutine stays alive while the clock is moved by
        // hand.
        QCoro::Task<> running = request.run(yaoundeTrip, TransportMode::Walk, clock);
        QTRY_COMPARE(m_router.requestCount(), 1);
        // The short waits let the event loop deliver the request and run the timer before each
        // check.
        QTest::qWait(50);
        // At 9999 ms the request is still waiting. One more millisecond reaches 10 s, and the
        // fetch ends with no route.
        clock.advance(9999ms);
        QTest::qWait(50);
        QVERIFY(!request.finished);
        clock.advance(1ms);
        QTRY_VERIFY(request.finished);
        QVERIFY(!request.route);
    }

    // Without a position a chosen start is used like one: the route is asked from it, and the start is
    // named; a point tapped on the map is named as such.
    void chosenStartIsUsedLikeAPosition()
    {
        // The position source points at a file that does not exist, so no position is found.
        // loading fails with an error text and no route is requested.
        qputenv("KOLAVIA_NMEA_SOURCE", "/nonexistent/kolavia/trip.nmea");
        DirectionsScreenState state;
        state.setDestinationName(QStringLiteral("Rue de Narvik"));
        state.setDestinationLatitude(3.85);
        state.setDestinationLongitude(11.5121);
        CoreTest::await(state.loadAsync());
        // The variable is removed right after loading so that later tests get the default source.
        qunsetenv("KOLAVIA_NMEA_SOURCE");
        QVERIFY(!state.errorText().isEmpty());
        QCOMPARE(m_router.requestCount(), 0);

        // The chosen start stands in for the position. A walking route is requested from it, the
        // start text names it, and the route line has the three points of the answer.
        CoreTest::await(state.startFromAsync(QGeoCoordinate(3.848, 11.5021), QStringLiteral("Marché central")));
        QCOMPARE(state.errorText(), QString());
        QVERIFY(state.hasRoute());
        QCOMPARE(m_router.requestCount(), 1);
        QVERIFY(m_router.requests().first().target().startsWith("/routed-foot/route/v1/foot/11.5021,3.848;11.5121,3.85?"));
        QCOMPARE(state.startText(), QStringLiteral("Départ : Marché central"));
        QCOMPARE(state.position().toMap().value(QStringLiteral("latitude")).toDouble(), 3.848);
        QCOMPARE(state.routeLine().size(), 3);

        state.setLanguageCode(QStringLiteral("en"));
        // After the language is switched to English, a start given without a name is described as
        // a point chosen on the map.
        CoreTest::await(state.startFromAsync(QGeoCoordinate(3.86, 11.52), QString()));
        QCOMPARE(state.startText(), QStringLiteral("Start: Point chosen on the map"));
    }

    // The routing server out of reach: the straight line from the start to the place is drawn with its
    // distance, and "Réessayer" asks the same route again.
    void straightLineUntilTheRouteComes()
    {
        // With the router answering 503, there is no route. The line drawn is the two points from
        // start to place, and its text shows the straight-line distance.
        m_router.setAnswer(RawHttpServer::json(503, R"({"message": "down"})"));
        DirectionsScreenState state;
        state.setDestinationLatitude(3.85);
        state.setDestinationLongitude(11.5121);
        CoreTest::await(state.startFromAsync(QGeoCoordinate(3.848, 11.5021), QStringLiteral("Marché central")));
        QVERIFY(!state.hasRoute());
        const QVariantList line = state.routeLine();
        QCOMPARE(line.size(), 2);
        QCOMPARE(line.first().toMap().value(QStringLiteral("latitude")).toDouble(), 3.848);
        QCOMPARE(line.last().toMap().value(QStringLiteral("longitude")).toDouble(), 11.5121);
        QVERIFY(state.straightLineText().contains(QStringLiteral("Distance à vol d'oiseau")));

        m_router.setAnswer(RawHttpServer::json(200, osrmAnswer));
        // retryRoute is not awaited, so the check polls until the route arrives. The second
        // request replaces the straight line with the three-point route and clears its text.
        state.retryRoute();
        QTRY_VERIFY(state.hasRoute());
        QCOMPARE(m_router.requestCount(), 2);
        QCOMPARE(state.straightLineText(), QString());
        QCOMPARE(state.routeLine().size(), 3);
    }

    // Angles are first brought into 0..360. From 0 up to 20 is straight, 20 up to 160 is right,
    // 160 to 200 is U-turn, above 200 to 340 is left, and above 340 is straight again. So -10 is
    // straight, -90 is left and 450 is right.
    void arrowHint_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("hint");
        using Hint = DirectionArrowState::Hint;
        QTest::newRow("ahead") << 0.0 << int(Hint::Straight);
        QTest::newRow("19.9") << 19.9 << int(Hint::Straight);
        QTest::newRow("20") << 20.0 << int(Hint::Right);
        QTest::newRow("159.9") << 159.9 << int(Hint::Right);
        QTest::newRow("160") << 160.0 << int(Hint::Uturn);
        QTest::newRow("200") << 200.0 << int(Hint::Uturn);
        QTest::newRow("200.1") << 200.1 << int(Hint::Left);
        QTest::newRow("340") << 340.0 << int(Hint::Left);
        QTest::newRow("340.1") << 340.1 << int(Hint::Straight);
        QTest::newRow("-10") << -10.0 << int(Hint::Straight);
        QTest::newRow("-90") << -90.0 << int(Hint::Left);
        QTest::newRow("450") << 450.0 << int(Hint::Right);
    }

    void arrowHint()
    {
        QFETCH(double, angle);
        QFETCH(int, hint);
        QCOMPARE(int(DirectionArrowState::hintFor(angle)), hint);
    }

    // The step is a fraction of a turn and takes the shorter way: 350 to 10 is +20/360. Exactly
    // half a turn goes back, as -0.5. 90 and 450 are the same angle, so the step is 0.
    void arrowTurnsTheShortWay_data()
    {
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("step");
        QTest::newRow("across north, clockwise") << 350.0 << 10.0 << 20.0 / 360;
        QTest::newRow("across north, anticlockwise") << 10.0 << 350.0 << -20.0 / 360;
        QTest::newRow("half a turn goes back") << 0.0 << 180.0 << -0.5;
        QTest::newRow("negative angles") << -10.0 << -190.0 << -0.5;
        QTest::newRow("no change") << 90.0 << 450.0 << 0.0;
    }

    void arrowTurnsTheShortWay()
    {
        QFETCH(double, previous);
        QFETCH(double, angle);
        QFETCH(double, step);
        QCOMPARE(DirectionArrowState::turnStep(previous, angle), step);
    }

    // Due east at first, then the compass turns the user: the count moves from the first value on by the
    // short way, and the hint follows the angle relative to the user.
    void arrowFollowsPositionAndHeading()
    {
        DirectionArrowState arrow;
        arrow.setTargetLatitude(0);
        arrow.setTargetLongitude(1);
        QVERIFY(!arrow.active());
        arrow.setStart(QVariantMap{{QStringLiteral("latitude"), 0.0}, {QStringLiteral("longitude"), 0.0}});
        QVERIFY(arrow.active());
        QCOMPARE(arrow.turns(), 0.25);
        QCOMPARE(arrow.hint(), QStringLiteral("Tournez à droite"));
        QVERIFY(!arrow.headingKnown());

        // With a heading of 100, the relative angle is -10. The count moves by -100/360, from 0.25
        // to -10/360, and the hint is straight ahead.
        arrow.setHeading(100);
        QVERIFY(arrow.headingKnown());
        QVERIFY(qFuzzyCompare(arrow.turns(), -10.0 / 360));
        QCOMPARE(arrow.hint(), QStringLiteral("Continuez tout droit"));
        // With a heading of 280, the relative angle is 170. The short-way step from 350 to 170 is
        // exactly half a turn, so it goes back by -0.5 and the hint is a U-turn.
        arrow.setHeading(280);
        QVERIFY(qFuzzyCompare(arrow.turns(), -10.0 / 360 - 0.5));
        QCOMPARE(arrow.hint(), QStringLiteral("Faites demi-tour"));
        arrow.setLanguageCode(QStringLiteral("en"));
        QCOMPARE(arrow.hint(), QStringLiteral("Turn around"));

        // A null start makes the arrow inactive and empties the hint.
        arrow.setStart(QVariant::fromValue(nullptr));
        QVERIFY(!arrow.active());
        QVERIFY(arrow.hint().isEmpty());
    }

private:
    // This loopback HTTP peer stands in for the OSRM server. Its answer and request log are reset
    // in init.
    RawHttpServer m_router;
};

// QTEST_GUILESS_MAIN provides the event loop that the awaited route requests and QTRY checks
// depend on.
QTEST_GUILESS_MAIN(TestDirections)
#include "tst_directions.moc"
