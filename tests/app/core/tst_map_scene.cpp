#include "widgets/Map3DAnnotations.h"
#include "widgets/Map3DCamera.h"
#include "widgets/Map3DScene.h"
#include "widgets/Map3DStyles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString styleUrl = QStringLiteral("http://127.0.0.1:9/styles/liberty");
const QString imageryUrl = QStringLiteral("http://127.0.0.1:9/imagery");

QVariantMap stopValue(double latitude, double longitude, const QString& label, const QVariant& colour)
{
    return {{QStringLiteral("latitude"), latitude},
            {QStringLiteral("longitude"), longitude},
            {QStringLiteral("label"), label},
            {QStringLiteral("color"), colour}};
}

QVariantMap pointValue(double latitude, double longitude)
{
    return {{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
}

Map3DStop stop(double latitude, double longitude, const QString& label = QStringLiteral("1"))
{
    return {QGeoCoordinate(latitude, longitude), label, QColor(QStringLiteral("#e11d48"))};
}

QJsonArray lngLat(double latitude, double longitude)
{
    return {longitude, latitude};
}

QJsonObject parse(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonObject layerNamed(const QJsonObject& drawing, const QString& id)
{
    for (const QJsonValue& entry : drawing.value(QStringLiteral("layers")).toArray()) {
        if (entry[QStringLiteral("id")].toString() == id)
            return entry.toObject();
    }
    return {};
}

QStringList layerIds(const QJsonObject& drawing)
{
    QStringList ids;
    for (const QJsonValue& entry : drawing.value(QStringLiteral("layers")).toArray())
        ids << entry[QStringLiteral("id")].toString();
    return ids;
}

QJsonArray featuresOf(const QJsonObject& layerEntry)
{
    return layerEntry[QStringLiteral("source")][QStringLiteral("data")][QStringLiteral("features")].toArray();
}

// A scene with the page's side of the channel: every command it sent, and the means to answer.
struct PageDouble
{
    Map3DScene scene;
    QSignalSpy commands{scene.channel(), &Map3DPageChannel::command};

    void report(const QJsonObject& event)
    {
        scene.channel()->report(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
    }
    void report(const char* type) { report(QJsonObject{{QStringLiteral("type"), QString::fromLatin1(type)}}); }
    // The commands sent since the last call, in order.
    QList<QJsonObject> take()
    {
        QList<QJsonObject> sent;
        for (const QList<QVariant>& arguments : commands)
            sent << parse(arguments.at(0).toString());
        commands.clear();
        return sent;
    }
    QStringList takeTypes()
    {
        QStringList types;
        for (const QJsonObject& command : take())
            types << command[QStringLiteral("type")].toString();
        return types;
    }
    // Up and drawn on its first style, like a page that has just loaded.
    void start()
    {
        report("pageReady");
        report("styleLoaded");
        report("ready");
        commands.clear();
    }
};

}   // namespace

class TestMapScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("KOLAVIA_MAP_STYLE_URL", styleUrl.toUtf8());
        qputenv("KOLAVIA_IMAGERY_URL", (imageryUrl + QStringLiteral("/")).toUtf8());
    }

    void markerColourDropsAlpha_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("colour value") << QVariant(QColor(225, 29, 72)) << QStringLiteral("#e11d48");
        QTest::newRow("see-through colour value") << QVariant(QColor(225, 29, 72, 60)) << QStringLiteral("#e11d48");
        QTest::newRow("upper-case name") << QVariant(QStringLiteral("#2563EB")) << QStringLiteral("#2563eb");
        QTest::newRow("name with alpha") << QVariant(QStringLiteral("#80ff8800")) << QStringLiteral("#ff8800");
        QTest::newRow("named colour") << QVariant(QStringLiteral("white")) << QStringLiteral("#ffffff");
        QTest::newRow("unreadable") << QVariant(QStringLiteral("not a colour")) << QStringLiteral("#2563eb");
        QTest::newRow("missing") << QVariant() << QStringLiteral("#2563eb");
    }

    void markerColourDropsAlpha()
    {
        QFETCH(QVariant, given);
        QFETCH(QString, drawn);
        const Map3DStop parsed = Map3DStop::fromVariant(stopValue(3.86, 11.51, QStringLiteral("A"), given));
        const QJsonObject drawing = Map3DAnnotations::drawing({parsed}, {}, {});
        const QJsonArray features = featuresOf(layerNamed(drawing, QString::fromLatin1(Map3DAnnotations::markersLayer)));
        QCOMPARE(features.size(), 1);
        QCOMPARE(features.at(0)[QStringLiteral("properties")][QStringLiteral("colour")].toString(), drawn);
    }

    void markerPositionMustBeANumber_data()
    {
        QTest::addColumn<QVariant>("latitude");
        QTest::addColumn<bool>("readable");
        QTest::newRow("number") << QVariant(3.86) << true;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("3.86")) << true;
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("word") << QVariant(QStringLiteral("north")) << false;
        QTest::newRow("not a number") << QVariant(qQNaN()) << false;
        QTest::newRow("beyond the pole") << QVariant(91.0) << false;
    }

    void markerPositionMustBeANumber()
    {
        QFETCH(QVariant, latitude);
        QFETCH(bool, readable);
        QVariantMap value = stopValue(0, 11.51, QStringLiteral("A"), QStringLiteral("#e11d48"));
        value.insert(QStringLiteral("latitude"), latitude);
        QCOMPARE(Map3DStop::fromVariant(value).position.isValid(), readable);
    }

    void drawingHasRouteMarkersLabelsAndUser()
    {
        const QList<Map3DStop> stops{stop(3.86, 11.51, QStringLiteral("1")), stop(3.87, 11.52, QStringLiteral("📍"))};
        const QList<QGeoCoordinate> route{QGeoCoordinate(3.86, 11.51), QGeoCoordinate(3.87, 11.52)};
        const QJsonObject drawing = Map3DAnnotations::drawing(stops, route, QGeoCoordinate(3.85, 11.50));

        // The route under the markers, the user on top.
        QCOMPARE(layerIds(drawing), (QStringList{QStringLiteral("kolavia-route"), QStringLiteral("kolavia-markers"),
                                                 QStringLiteral("kolavia-user")}));

        const QJsonObject route_ = layerNamed(drawing, QStringLiteral("kolavia-route"));
        const QJsonObject linePaint = route_[QStringLiteral("layer")][QStringLiteral("paint")].toObject();
        QCOMPARE(route_[QStringLiteral("layer")][QStringLiteral("type")].toString(), QStringLiteral("line"));
        QCOMPARE(linePaint[QStringLiteral("line-color")].toString(), QStringLiteral("#2563eb"));
        QCOMPARE(linePaint[QStringLiteral("line-width")].toDouble(), 4.0);
        QCOMPARE(linePaint[QStringLiteral("line-opacity")].toDouble(), 0.85);
        QCOMPARE(featuresOf(route_).at(0)[QStringLiteral("geometry")][QStringLiteral("coordinates")].toArray(),
                 (QJsonArray{lngLat(3.86, 11.51), lngLat(3.87, 11.52)}));

        const QJsonObject markers = layerNamed(drawing, QStringLiteral("kolavia-markers"));
        const QJsonObject circlePaint = markers[QStringLiteral("layer")][QStringLiteral("paint")].toObject();
        QCOMPARE(circlePaint[QStringLiteral("circle-radius")].toDouble(), 14.0);
        QCOMPARE(circlePaint[QStringLiteral("circle-color")].toArray(),
                 (QJsonArray{QStringLiteral("get"), QStringLiteral("colour")}));
        QCOMPARE(circlePaint[QStringLiteral("circle-stroke-color")].toString(), QStringLiteral("#ffffff"));
        QCOMPARE(circlePaint[QStringLiteral("circle-stroke-width")].toDouble(), 2.0);
        const QJsonArray markerFeatures = featuresOf(markers);
        QCOMPARE(markerFeatures.size(), 2);
        QCOMPARE(markerFeatures.at(1)[QStringLiteral("properties")][QStringLiteral("stopIndex")].toInt(), 1);
        QCOMPARE(markerFeatures.at(1)[QStringLiteral("geometry")][QStringLiteral("coordinates")].toArray(), lngLat(3.87, 11.52));

        const QJsonArray labels = drawing[QStringLiteral("labels")].toArray();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(1).toObject(), (QJsonObject{{QStringLiteral("stopIndex"), 1},
                                                       {QStringLiteral("text"), QStringLiteral("📍")},
                                                       {QStringLiteral("coordinates"), lngLat(3.87, 11.52)},
                                                       {QStringLiteral("size"), 13},
                                                       {QStringLiteral("colour"), QStringLiteral("#ffffff")}}));

        const QJsonObject user = layerNamed(drawing, QStringLiteral("kolavia-user"));
        const QJsonObject userPaint = user[QStringLiteral("layer")][QStringLiteral("paint")].toObject();
        QCOMPARE(userPaint[QStringLiteral("circle-radius")].toDouble(), 9.0);
        QCOMPARE(userPaint[QStringLiteral("circle-color")].toString(), QStringLiteral("#2563eb"));
        QCOMPARE(userPaint[QStringLiteral("circle-stroke-width")].toDouble(), 3.0);
        // Without data: a tap on it is not a marker's.
        QVERIFY(featuresOf(user).at(0)[QStringLiteral("properties")].toObject().isEmpty());
    }

    void drawingLeavesOutWhatIsNotThere_data()
    {
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QList<QGeoCoordinate>>("route");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QList<int>>("labelIndexes");
        QTest::newRow("nothing") << QList<Map3DStop>{} << QList<QGeoCoordinate>{} << QStringList{} << QList<int>{};
        QTest::newRow("route of one point") << QList<Map3DStop>{} << QList<QGeoCoordinate>{QGeoCoordinate(3.86, 11.51)}
                                            << QStringList{} << QList<int>{};
        QTest::newRow("route alone") << QList<Map3DStop>{}
                                     << QList<QGeoCoordinate>{QGeoCoordinate(3.86, 11.51), QGeoCoordinate(3.87, 11.5)}
                                     << QStringList{QStringLiteral("kolavia-route")} << QList<int>{};
        // A marker that cannot be placed is skipped, and the next keeps its own index.
        QTest::newRow("unplaceable marker") << QList<Map3DStop>{Map3DStop{}, stop(3.86, 11.51)} << QList<QGeoCoordinate>{}
                                            << QStringList{QStringLiteral("kolavia-markers")} << QList<int>{1};
    }

    void drawingLeavesOutWhatIsNotThere()
    {
        QFETCH(QList<Map3DStop>, stops);
        QFETCH(QList<QGeoCoordinate>, route);
        QFETCH(QStringList, layers);
        QFETCH(QList<int>, labelIndexes);
        const QJsonObject drawing = Map3DAnnotations::drawing(stops, route, {});
        QCOMPARE(layerIds(drawing), layers);
        QList<int> indexes;
        for (const QJsonValue& label : drawing[QStringLiteral("labels")].toArray())
            indexes << label[QStringLiteral("stopIndex")].toInt();
        QCOMPARE(indexes, labelIndexes);
    }

    void initialCamera_data()
    {
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QGeoCoordinate>("user");
        QTest::addColumn<bool>("tilted");
        QTest::addColumn<QJsonArray>("center");
        QTest::newRow("first marker") << QList<Map3DStop>{stop(3.86, 11.51), stop(3.9, 11.6)} << QGeoCoordinate(3.8, 11.4)
                                      << true << lngLat(3.86, 11.51);
        QTest::newRow("user without markers") << QList<Map3DStop>{} << QGeoCoordinate(3.8, 11.4) << false << lngLat(3.8, 11.4);
        QTest::newRow("nothing: Yaoundé") << QList<Map3DStop>{} << QGeoCoordinate() << true << lngLat(3.848, 11.5021);
    }

    void initialCamera()
    {
        QFETCH(QList<Map3DStop>, stops);
        QFETCH(QGeoCoordinate, user);
        QFETCH(bool, tilted);
        QFETCH(QJsonArray, center);
        const QJsonObject camera = Map3DCamera::initial(stops, user, tilted);
        QCOMPARE(camera[QStringLiteral("method")].toString(), QStringLiteral("jumpTo"));
        QCOMPARE(camera[QStringLiteral("options")].toObject(),
                 (QJsonObject{{QStringLiteral("center"), center}, {QStringLiteral("zoom"), 15},
                              {QStringLiteral("bearing"), 0}, {QStringLiteral("pitch"), tilted ? 55 : 0}}));
    }

    void fit_data()
    {
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QGeoCoordinate>("user");
        QTest::addColumn<int>("bottomInset");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonValue>("where");   // the centre, or the bounds [[w, s], [e, n]]
        QTest::addColumn<double>("bottomPadding");   // of a fitted box
        const QList<Map3DStop> three{stop(3.86, 11.51), stop(3.90, 11.48), stop(3.84, 11.55)};
        const QJsonValue box(QJsonArray{lngLat(3.84, 11.48), lngLat(3.90, 11.60)});
        QTest::newRow("nothing") << QList<Map3DStop>{} << QGeoCoordinate() << 0 << QString() << QJsonValue() << 0.0;
        QTest::newRow("one marker") << QList<Map3DStop>{stop(3.86, 11.51)} << QGeoCoordinate() << 0
                                    << QStringLiteral("easeTo") << QJsonValue(lngLat(3.86, 11.51)) << 0.0;
        QTest::newRow("user alone") << QList<Map3DStop>{} << QGeoCoordinate(3.8, 11.4) << 0 << QStringLiteral("easeTo")
                                    << QJsonValue(lngLat(3.8, 11.4)) << 0.0;
        QTest::newRow("markers and user") << three << QGeoCoordinate(3.88, 11.60) << 0 << QStringLiteral("fitBounds")
                                          << box << 48.0;
        QTest::newRow("above the screen's card") << three << QGeoCoordinate(3.88, 11.60) << 120
                                                 << QStringLiteral("fitBounds") << box << 168.0;
        QTest::newRow("a negative inset counts as none") << three << QGeoCoordinate(3.88, 11.60) << -30
                                                         << QStringLiteral("fitBounds") << box << 48.0;
    }

    void fit()
    {
        QFETCH(QList<Map3DStop>, stops);
        QFETCH(QGeoCoordinate, user);
        QFETCH(int, bottomInset);
        QFETCH(QString, method);
        QFETCH(QJsonValue, where);
        QFETCH(double, bottomPadding);
        const auto move = Map3DCamera::fit(stops, user, false, bottomInset);
        QCOMPARE(move.has_value(), !method.isEmpty());
        if (!move)
            return;
        QCOMPARE((*move)[QStringLiteral("method")].toString(), method);
        const QJsonObject options = (*move)[QStringLiteral("options")].toObject();
        QCOMPARE(options[QStringLiteral("pitch")].toDouble(), 0.0);
        QCOMPARE(options[QStringLiteral("bearing")].toDouble(), 0.0);
        if (method == QLatin1String("easeTo")) {
            QCOMPARE(options[QStringLiteral("center")], where);
            QCOMPARE(options[QStringLiteral("zoom")].toDouble(), 16.0);
        } else {
            QCOMPARE((*move)[QStringLiteral("bounds")], where);
            const QJsonObject padding = options[QStringLiteral("padding")].toObject();
            QCOMPARE(padding, (QJsonObject{{QStringLiteral("top"), 48.0}, {QStringLiteral("right"), 48.0},
                                           {QStringLiteral("bottom"), bottomPadding}, {QStringLiteral("left"), 48.0}}));
        }
    }

    void tiltSwitchCamera_data()
    {
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QJsonObject>("options");
        const QList<Map3DStop> twoStops{stop(3.86, 11.51), stop(3.9, 11.6)};
        QTest::newRow("where the map looks") << true << twoStops
            << QJsonObject{{QStringLiteral("center"), lngLat(3.7, 11.3)}, {QStringLiteral("zoom"), 13.5},
                           {QStringLiteral("bearing"), 30}, {QStringLiteral("pitch"), 55}};
        QTest::newRow("no camera yet: first marker") << false << twoStops
            << QJsonObject{{QStringLiteral("center"), lngLat(3.86, 11.51)}, {QStringLiteral("zoom"), 16},
                           {QStringLiteral("bearing"), 0}, {QStringLiteral("pitch"), 55}};
        QTest::newRow("no camera, no marker: user") << false << QList<Map3DStop>{}
            << QJsonObject{{QStringLiteral("center"), lngLat(3.8, 11.4)}, {QStringLiteral("zoom"), 16},
                           {QStringLiteral("bearing"), 0}, {QStringLiteral("pitch"), 55}};
    }

    void tiltSwitchCamera()
    {
        QFETCH(bool, reported);
        QFETCH(QList<Map3DStop>, stops);
        QFETCH(QJsonObject, options);
        std::optional<Map3DCamera::View> view;
        if (reported)
            view = Map3DCamera::View{QGeoCoordinate(3.7, 11.3), 13.5, 30};
        const QJsonObject move = Map3DCamera::tiltSwitch(view, stops, QGeoCoordinate(3.8, 11.4), true);
        QCOMPARE(move[QStringLiteral("method")].toString(), QStringLiteral("easeTo"));
        QCOMPARE(move[QStringLiteral("options")].toObject(), options);
    }

    void satelliteStyleDocument()
    {
        const QJsonObject source{
            {QStringLiteral("type"), QStringLiteral("raster")},
            {QStringLiteral("tiles"), QJsonArray{QStringLiteral(
                "https://imagery.example/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/{x}")}},
            {QStringLiteral("tileSize"), 256},
            {QStringLiteral("attribution"), QStringLiteral("Esri, Maxar, Earthstar Geographics")}};
        const QJsonObject expected{
            {QStringLiteral("version"), 8},
            {QStringLiteral("sources"), QJsonObject{{QStringLiteral("satellite"), source}}},
            {QStringLiteral("layers"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("satellite")},
                                                              {QStringLiteral("type"), QStringLiteral("raster")},
                                                              {QStringLiteral("source"), QStringLiteral("satellite")}}}}};
        QCOMPARE(Map3DStyles::satellite(QStringLiteral("https://imagery.example")), expected);
    }

    void pageStartsOnTheSettingsStyleAndDrawsOnItsLoad()
    {
        PageDouble page;
        page.scene.setInitialTilt(false);
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QColor(Qt::red)),
                             stopValue(3.88, 11.53, QStringLiteral("2"), QColor(Qt::blue))});
        page.report("pageReady");
        const QList<QJsonObject> init = page.take();
        QCOMPARE(init.size(), 1);
        QCOMPARE(init.at(0)[QStringLiteral("type")].toString(), QStringLiteral("init"));
        QCOMPARE(init.at(0)[QStringLiteral("style")].toString(), styleUrl);
        QCOMPARE(init.at(0)[QStringLiteral("camera")][QStringLiteral("options")][QStringLiteral("pitch")].toDouble(), 0.0);

        // Arguments that change before a style has loaded draw nothing yet.
        page.scene.setRoute({pointValue(3.86, 11.51), pointValue(3.88, 11.53)});
        page.scene.setBottomInset(100);
        QVERIFY(page.take().isEmpty());

        page.report("styleLoaded");
        const QList<QJsonObject> drawn = page.take();
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn.at(0)[QStringLiteral("type")].toString(), QStringLiteral("draw"));
        QCOMPARE(layerIds(drawn.at(0)), (QStringList{QStringLiteral("kolavia-route"), QStringLiteral("kolavia-markers")}));
        QCOMPARE(drawn.at(1)[QStringLiteral("type")].toString(), QStringLiteral("camera"));
        QCOMPARE(drawn.at(1)[QStringLiteral("method")].toString(), QStringLiteral("fitBounds"));
        QCOMPARE(drawn.at(1)[QStringLiteral("options")][QStringLiteral("padding")][QStringLiteral("bottom")].toDouble(), 148.0);
    }

    void newArgumentsRedrawWithoutRefit_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("redrawn");
        const QVariantList sameStops{stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))};
        QTest::newRow("same markers again") << QStringLiteral("stops") << QVariant(sameStops) << false;
        QTest::newRow("another label") << QStringLiteral("stops")
            << QVariant(QVariantList{stopValue(3.86, 11.51, QStringLiteral("2"), QStringLiteral("#ff0000"))}) << true;
        QTest::newRow("another colour") << QStringLiteral("stops")
            << QVariant(QVariantList{stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#00ff00"))}) << true;
        QTest::newRow("a route") << QStringLiteral("route")
            << QVariant(QVariantList{pointValue(3.86, 11.51), pointValue(3.87, 11.52)}) << true;
        QTest::newRow("an empty route again") << QStringLiteral("route") << QVariant(QVariantList{}) << false;
        QTest::newRow("user moved") << QStringLiteral("userPosition") << QVariant(pointValue(3.85, 11.5)) << true;
        QTest::newRow("user still nowhere") << QStringLiteral("userPosition") << QVariant() << false;
    }

    void newArgumentsRedrawWithoutRefit()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(bool, redrawn);
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.start();
        QVERIFY(page.scene.setProperty(property.toLatin1(), value));
        QCOMPARE(page.takeTypes(), redrawn ? QStringList{QStringLiteral("draw")} : QStringList{});
    }

    // Shown only once the page drew a frame with what the scene sent last; each new drawing, style or
    // page start hides it again until its own frame.
    void drawingShownFollowsThePagesFrames()
    {
        PageDouble page;
        QSignalSpy changes(&page.scene, &Map3DScene::drawingShownChanged);
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.report("pageReady");
        page.report("styleLoaded");
        page.report("ready");
        QVERIFY(!page.scene.drawingShown());
        page.report("frame");
        QVERIFY(page.scene.drawingShown());

        page.scene.setRoute({pointValue(3.86, 11.51), pointValue(3.87, 11.52)});
        QVERIFY(!page.scene.drawingShown());
        page.report("frame");
        QVERIFY(page.scene.drawingShown());
        // The same arguments again draw nothing and keep what is shown.
        page.scene.setRoute({pointValue(3.86, 11.51), pointValue(3.87, 11.52)});
        QVERIFY(page.scene.drawingShown());

        page.scene.toggleSatellite();
        QVERIFY(!page.scene.drawingShown());
        page.report("styleLoaded");
        QVERIFY(!page.scene.drawingShown());
        page.report("frame");
        QVERIFY(page.scene.drawingShown());

        page.report("pageReady");
        QVERIFY(!page.scene.drawingShown());
        QCOMPARE(changes.size(), 6);   // each change told once
    }

    void switchesWaitForTheMap()
    {
        PageDouble page;
        page.report("pageReady");
        page.report("styleLoaded");
        page.take();
        page.scene.toggleTilt();
        page.scene.toggleSatellite();
        QVERIFY(page.take().isEmpty());
        QVERIFY(page.scene.tilted());
        QVERIFY(!page.scene.satellite());
    }

    void satelliteAndBackRedrawAndRefitEachTime()
    {
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.start();

        page.scene.toggleSatellite();
        QVERIFY(page.scene.satellite());
        const QList<QJsonObject> toSatellite = page.take();
        QCOMPARE(toSatellite.size(), 1);
        QCOMPARE(toSatellite.at(0)[QStringLiteral("style")].toObject(), Map3DStyles::satellite(imageryUrl));
        // The old style is gone: until the new one loads, new arguments wait for it.
        page.scene.setUserPosition(pointValue(3.85, 11.5));
        QVERIFY(page.take().isEmpty());
        page.report("styleLoaded");
        QCOMPARE(page.takeTypes(), (QStringList{QStringLiteral("draw"), QStringLiteral("camera")}));

        page.scene.toggleSatellite();
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toString(), styleUrl);
        page.report("styleLoaded");
        QCOMPARE(page.takeTypes(), (QStringList{QStringLiteral("draw"), QStringLiteral("camera")}));
    }

    void tiltSwitchUsesTheReportedCamera()
    {
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.start();
        page.report(QJsonObject{{QStringLiteral("type"), QStringLiteral("camera")},
                                {QStringLiteral("center"), lngLat(3.7, 11.3)},
                                {QStringLiteral("zoom"), 12},
                                {QStringLiteral("bearing"), 10}});
        page.scene.toggleTilt();
        QVERIFY(!page.scene.tilted());
        const QList<QJsonObject> moves = page.take();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.at(0)[QStringLiteral("options")].toObject(),
                 (QJsonObject{{QStringLiteral("center"), lngLat(3.7, 11.3)}, {QStringLiteral("zoom"), 12},
                              {QStringLiteral("bearing"), 10}, {QStringLiteral("pitch"), 0}}));
    }

    void taps_data()
    {
        QTest::addColumn<QJsonObject>("tap");
        QTest::addColumn<int>("stopTapped");   // -1: none
        QTest::addColumn<bool>("mapTapped");
        const auto tap = [](QJsonObject fields) {
            fields.insert(QStringLiteral("type"), QStringLiteral("tap"));
            return fields;
        };
        const QJsonObject at{{QStringLiteral("latitude"), 3.87}, {QStringLiteral("longitude"), 11.52}};
        QJsonObject onSecond = at;
        onSecond.insert(QStringLiteral("stopIndex"), 1);
        QJsonObject pastTheEnd = at;
        pastTheEnd.insert(QStringLiteral("stopIndex"), 2);
        QJsonObject negative = at;
        negative.insert(QStringLiteral("stopIndex"), -1);
        QJsonObject fraction = at;
        fraction.insert(QStringLiteral("stopIndex"), 0.5);
        QTest::newRow("second marker") << tap(onSecond) << 1 << false;
        QTest::newRow("label, no point") << tap({{QStringLiteral("stopIndex"), 0}}) << 0 << false;
        QTest::newRow("marker of an older list") << tap(pastTheEnd) << -1 << false;
        QTest::newRow("negative index") << tap(negative) << -1 << false;
        QTest::newRow("fractional index") << tap(fraction) << -1 << false;
        QTest::newRow("the map") << tap(at) << -1 << true;
        QTest::newRow("the map, no point") << tap({}) << -1 << false;
    }

    void taps()
    {
        QFETCH(QJsonObject, tap);
        QFETCH(int, stopTapped);
        QFETCH(bool, mapTapped);
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000")),
                             stopValue(3.87, 11.52, QStringLiteral("2"), QStringLiteral("#ff0000"))});
        page.start();
        QSignalSpy stops(&page.scene, &Map3DScene::stopTapped);
        QSignalSpy map(&page.scene, &Map3DScene::mapTapped);
        page.report(tap);
        QCOMPARE(stops.size(), stopTapped >= 0 ? 1 : 0);
        if (stopTapped >= 0)
            QCOMPARE(stops.at(0).at(0).toInt(), stopTapped);
        QCOMPARE(map.size(), mapTapped ? 1 : 0);
        if (mapTapped)
            QCOMPARE(map.at(0), (QList<QVariant>{3.87, 11.52}));
    }

    // A street style that cannot be loaded gives way to the plain ground once, which then draws and fits
    // as any style does; satellite and back tries the street style again.
    void unreachableStreetStyleFallsBackToThePlainGround()
    {
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QColor(Qt::red))});
        page.report("pageReady");
        page.take();
        const QJsonObject failure{{QStringLiteral("type"), QStringLiteral("error")},
                                  {QStringLiteral("message"), QStringLiteral("Failed to fetch")}};
        page.report(failure);
        const QList<QJsonObject> fallback = page.take();
        QCOMPARE(fallback.size(), 1);
        QCOMPARE(fallback.at(0)[QStringLiteral("type")].toString(), QStringLiteral("style"));
        QCOMPARE(fallback.at(0)[QStringLiteral("style")].toObject(), Map3DStyles::offline());
        QCOMPARE(Map3DStyles::offline()[QStringLiteral("sources")].toObject(), QJsonObject());
        QCOMPARE(page.scene.pageProblem(), QStringLiteral("Failed to fetch"));
        // A second failure before the ground loads asks for nothing more.
        page.report(failure);
        QVERIFY(page.take().isEmpty());

        page.report("styleLoaded");
        page.report("ready");
        QCOMPARE(page.takeTypes(), (QStringList{QStringLiteral("draw"), QStringLiteral("camera")}));
        // A tile failing later keeps the ground.
        page.report(failure);
        QVERIFY(page.take().isEmpty());

        page.scene.toggleSatellite();
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toObject(), Map3DStyles::satellite(imageryUrl));
        page.report("styleLoaded");
        page.take();
        page.scene.toggleSatellite();
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toString(), styleUrl);
        page.report(failure);
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toObject(), Map3DStyles::offline());
    }

    void pageProblemsAreKeptNotPrinted()
    {
        PageDouble page;
        page.start();
        page.scene.noteConsoleMessage(0, QStringLiteral("info"));
        page.scene.noteConsoleMessage(1, QStringLiteral("warning"));
        QVERIFY(page.scene.pageProblem().isEmpty());
        page.scene.noteConsoleMessage(2, QStringLiteral("TypeError: x is undefined"));
        QCOMPARE(page.scene.pageProblem(), QStringLiteral("TypeError: x is undefined"));
        page.report(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                                {QStringLiteral("message"), QStringLiteral("style unreachable")}});
        QCOMPARE(page.scene.pageProblem(), QStringLiteral("style unreachable"));
        // Text that is not an event changes nothing.
        page.scene.channel()->report(QStringLiteral("{not json"));
        page.scene.channel()->report(QStringLiteral("[1, 2]"));
        QVERIFY(page.take().isEmpty());
        QCOMPARE(page.scene.pageProblem(), QStringLiteral("style unreachable"));
    }
};

QTEST_GUILESS_MAIN(TestMapScene)
#include "tst_map_scene.moc"
