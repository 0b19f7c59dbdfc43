/*
 * Checks the pieces behind the 3D map and the scene that coordinates them. Pure builders are fed
 * values and their JSON is compared directly: Map3DAnnotations::drawing for layers and labels,
 * Map3DCamera for moves, Map3DStyles for style documents, CssColour for parsing, and Map3DDarkLook
 * for dark paints. PageDouble stands in for the web page. It records every command a Map3DScene
 * sends on its channel and answers with the events a page reports (pageReady, styleLoaded, ready,
 * frame, tap, camera, error). The scene tests follow a page's order: init after pageReady, and
 * drawing, camera moves and paints only after a style has loaded. Style and imagery addresses come
 * from the environment, set once before any scene exists.
 */
#include "widgets/CssColour.h"
#include "widgets/Map3DAnnotations.h"
#include "widgets/Map3DCamera.h"
#include "widgets/Map3DDarkLook.h"
#include "widgets/Map3DScene.h"
#include "widgets/Map3DStyles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// The tests compare these addresses as text inside the commands the scene sends; the double page
// never fetches them.
const QString styleUrl = QStringLiteral("http://127.0.0.1:9/styles/liberty");
const QString imageryUrl = QStringLiteral("http://127.0.0.1:9/imagery");

// Builds the variant map the scene's stops property takes, read by Map3DStop::fromVariant. The
// input key is color, while the drawing's features carry colour.
QVariantMap stopValue(double latitude, double longitude, const QString& label, const QVariant& colour)
{
    return {{QStringLiteral("latitude"), latitude},
            {QStringLiteral("longitude"), longitude},
            {QStringLiteral("label"), label},
            {QStringLiteral("color"), colour}};
}

// A bare point, as the scene's route entries and user position are given.
QVariantMap pointValue(double latitude, double longitude)
{
    return {{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
}

// The default label 1 and a fixed colour are used where a test cares only about position.
Map3DStop stop(double latitude, double longitude, const QString& label = QStringLiteral("1"))
{
    return {QGeoCoordinate(latitude, longitude), label, QColor(QStringLiteral("#e11d48"))};
}

// GeoJSON and the page take longitude first, while this helper takes latitude first. For example,
// lngLat(3.86, 11.51) gives [11.51, 3.86].
QJsonArray lngLat(double latitude, double longitude)
{
    return {longitude, latitude};
}

// Text that is not a JSON object gives an empty object, so a malformed command fails the later
// comparisons instead of crashing.
QJsonObject parse(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Gives the first layer entry with the given id. If none exists, it gives an empty object, whose
// reads are undefined, so the checks that follow fail rather than crash.
QJsonObject layerNamed(const QJsonObject& drawing, const QString& id)
{
    for (const QJsonValue& entry : drawing.value(QStringLiteral("layers")).toArray()) {
        if (entry[QStringLiteral("id")].toString() == id)
            return entry.toObject();
    }
    return {};
}

// Keeps the layers in the order of the drawing, which is the order the page stacks them in, bottom
// first.
QStringList layerIds(const QJsonObject& drawing)
{
    QStringList ids;
    for (const QJsonValue& entry : drawing.value(QStringLiteral("layers")).toArray())
        ids << entry[QStringLiteral("id")].toString();
    return ids;
}

// A layer entry carries its GeoJSON inline as source.data.features. A missing path gives an empty
// array.
QJsonArray featuresOf(const QJsonObject& layerEntry)
{
    return layerEntry[QStringLiteral("source")][QStringLiteral("data")][QStringLiteral("features")].toArray();
}

// Colours equal to the unit of their channels (a colour written in one form and read in another).
bool nearColour(const QColor& a, const QColor& b)
{
    // A colour written as a percentage or a fraction may round to the next unit. For example, an
    // alpha of 0.5 becomes 127 or 128, so each channel, alpha included, may differ by one.
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1
           && std::abs(a.alpha() - b.alpha()) <= 1;
}

// The same JSON, where two texts that are colours may differ by a unit of a channel.
bool sameColours(const QJsonValue& a, const QJsonValue& b)
{
    // Arrays must match in length and element by element, in order.
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameColours(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        // Objects must have the same keys, and each value is compared by the same rule.
        if (x.keys() != y.keys())
            return false;
        for (const QString& key : x.keys()) {
            if (!sameColours(x.value(key), y.value(key)))
                return false;
        }
        return true;
    }
    if (a.isString() && b.isString()) {
        // Names are not read here, so a word such as white is compared as plain text, as words
        // inside expressions are.
        const auto x = CssColour::parse(a.toString(), false);
        const auto y = CssColour::parse(b.toString(), false);
        if (x && y)
            return nearColour(*x, *y) && a.toString().startsWith(QLatin1Char('#')) == b.toString().startsWith(QLatin1Char('#'));
    }
    // Numbers, booleans, null and strings that are not colours must be equal exactly.
    return a == b;
}

// A scene with the page's side of the channel: every command it sent, and the means to answer.
struct PageDouble
{
    // Declared before the spy so that it is built first: members are initialised in declaration
    // order, and the spy needs the scene's channel to exist.
    Map3DScene scene;
    // Records each command signal. The first argument is the command as JSON text.
    QSignalSpy commands{scene.channel(), &Map3DPageChannel::command};

    void report(const QJsonObject& event)
    {
        // Events reach the scene as compact JSON text, as a page would post them.
        scene.channel()->report(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
    }
    void report(const char* type) { report(QJsonObject{{QStringLiteral("type"), QString::fromLatin1(type)}}); }
    // The commands sent since the last call, in order.
    QList<QJsonObject> take()
    {
        // Parses every recorded command in the order it was sent.
        QList<QJsonObject> sent;
        for (const QList<QVariant>& arguments : commands)
            sent << parse(arguments.at(0).toString());
        // Clearing makes each call return only what was sent since the previous one.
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
        // The order a loading page reports in. Commands sent in reply, such as init, the first
        // draw and the first camera fit, are then thrown away, so a test sees only what its own
        // steps cause.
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
        // Set before any scene is built, since each scene takes its addresses from these
        // variables.
        qputenv("KOLAVIA_MAP_STYLE_URL", styleUrl.toUtf8());
        // The imagery address is given with a trailing slash, yet the satellite style the scene
        // sends is compared with one built from the address without it, so the scene must drop the
        // slash.
        qputenv("KOLAVIA_IMAGERY_URL", (imageryUrl + QStringLiteral("/")).toUtf8());
    }

    // A marker's colour is drawn opaque, as #rrggbb in lower case. Text that cannot be read, or a
    // missing colour, gives the default blue. A Qt colour name with eight hex digits puts alpha
    // first, so #80ff8800 keeps ff8800.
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

    // Reads one stop from its variant form and draws it alone. The only marker feature's colour
    // property shows what fromVariant made of the colour.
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

    // The latitude must be a finite number within ±90, or text that reads as one. A missing value,
    // a word, NaN or 91 leaves the stop without a valid position.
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
        // The longitude stays valid, so only the latitude decides the result.
        QVariantMap value = stopValue(0, 11.51, QStringLiteral("A"), QStringLiteral("#e11d48"));
        value.insert(QStringLiteral("latitude"), latitude);
        QCOMPARE(Map3DStop::fromVariant(value).position.isValid(), readable);
    }

    // Draws two stops, a two-point route and a user position, then checks each layer's type, paint
    // and features, and the labels.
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
        // The route is drawn in the same blue used for the user dot and the default marker.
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
        // Each marker feature carries its stop's index, which is how a tap on it is traced back to
        // a stop.
        QCOMPARE(markerFeatures.at(1)[QStringLiteral("properties")][QStringLiteral("stopIndex")].toInt(), 1);
        QCOMPARE(markerFeatures.at(1)[QStringLiteral("geometry")][QStringLiteral("coordinates")].toArray(), lngLat(3.87, 11.52));

        const QJsonArray labels = drawing[QStringLiteral("labels")].toArray();
        QCOMPARE(labels.size(), 2);
        // Labels are separate from the layers. Each holds its stop index, its text, its point, and
        // the size, colour and halo to draw them with.
        QCOMPARE(labels.at(1).toObject(), (QJsonObject{{QStringLiteral("stopIndex"), 1},
                                                       {QStringLiteral("text"), QStringLiteral("📍")},
                                                       {QStringLiteral("coordinates"), lngLat(3.87, 11.52)},
                                                       {QStringLiteral("size"), 13},
                                                       {QStringLiteral("colour"), QStringLiteral("#ffffff")},
                                                       {QStringLiteral("haloColour"), QStringLiteral("rgba(17, 24, 39, 0.9)")},
                                                       {QStringLiteral("haloWidth"), 2}}));
        // Every marker stays on a map that does not group them.
        QVERIFY(!drawing.contains(QStringLiteral("clusters")));
        // Without grouping, the marker source has no cluster option and the layer has no filter,
        // so every marker is drawn.
        QVERIFY(!markers[QStringLiteral("source")].toObject().contains(QStringLiteral("cluster")));
        QVERIFY(!markers[QStringLiteral("layer")].toObject().contains(QStringLiteral("filter")));

        const QJsonObject user = layerNamed(drawing, QStringLiteral("kolavia-user"));
        const QJsonObject userPaint = user[QStringLiteral("layer")][QStringLiteral("paint")].toObject();
        QCOMPARE(userPaint[QStringLiteral("circle-radius")].toDouble(), 9.0);
        QCOMPARE(userPaint[QStringLiteral("circle-color")].toString(), QStringLiteral("#2563eb"));
        QCOMPARE(userPaint[QStringLiteral("circle-stroke-width")].toDouble(), 3.0);
        // Without data: a tap on it is not a marker's.
        QVERIFY(featuresOf(user).at(0)[QStringLiteral("properties")].toObject().isEmpty());
    }

    // Layers are left out when there is nothing to draw. A route of one point is no line, so it
    // needs at least two points.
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
        // An invalid user position adds no user layer.
        const QJsonObject drawing = Map3DAnnotations::drawing(stops, route, {});
        QCOMPARE(layerIds(drawing), layers);
        QList<int> indexes;
        for (const QJsonValue& label : drawing[QStringLiteral("labels")].toArray())
            indexes << label[QStringLiteral("stopIndex")].toInt();
        QCOMPARE(indexes, labelIndexes);
    }

    // The first view jumps at zoom 15 with no bearing. The first marker comes before the user, the
    // user before the Yaoundé default. Only tilt sets the pitch.
    void initialCamera_data()
    {
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QGeoCoordinate>("user");
        QTest::addColumn<bool>("tilted");
        QTest::addColumn<QJsonArray>("center");
        QTest::newRow("first marker") << QList<Map3DStop>{stop(3.86, 11.51), stop(3.9, 11.6)} << QGeoCoordinate(3.8, 11.4)
                                      << true << lngLat(3.86, 11.51);
        // The user-only row is untilted to show that pitch follows the tilted argument alone,
        // whatever centres the view.
        QTest::newRow("user without markers") << QList<Map3DStop>{} << QGeoCoordinate(3.8, 11.4) << false << lngLat(3.8, 11.4);
        QTest::newRow("nothing: Yaoundé") << QList<Map3DStop>{} << QGeoCoordinate() << true << lngLat(3.848, 11.5021);
    }

    void initialCamera()
    {
        QFETCH(QList<Map3DStop>, stops);
        QFETCH(QGeoCoordinate, user);
        QFETCH(bool, tilted);
        QFETCH(QJsonArray, center);
        // The tilted flag only picks the pitch: 55 when tilted, 0 when not.
        const QJsonObject camera = Map3DCamera::initial(stops, user, tilted);
        QCOMPARE(camera[QStringLiteral("method")].toString(), QStringLiteral("jumpTo"));
        QCOMPARE(camera[QStringLiteral("options")].toObject(),
                 (QJsonObject{{QStringLiteral("center"), center}, {QStringLiteral("zoom"), 15},
                              {QStringLiteral("bearing"), 0}, {QStringLiteral("pitch"), tilted ? 55 : 0}}));
    }

    // Nothing to show gives no move. A single point, whether a marker or the user, gives easeTo at
    // zoom 16. More points give fitBounds over all of them.
    void fit_data()
    {
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QGeoCoordinate>("user");
        QTest::addColumn<int>("bottomInset");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonValue>("where");   // the centre, or the bounds [[w, s], [e, n]]
        QTest::addColumn<double>("bottomPadding");   // of a fitted box
        // The stops span latitudes 3.84 to 3.90 and longitudes 11.48 to 11.55. The user at 11.60
        // widens the box eastward to [[11.48, 3.84], [11.60, 3.90]].
        const QList<Map3DStop> three{stop(3.86, 11.51), stop(3.90, 11.48), stop(3.84, 11.55)};
        const QJsonValue box(QJsonArray{lngLat(3.84, 11.48), lngLat(3.90, 11.60)});
        QTest::newRow("nothing") << QList<Map3DStop>{} << QGeoCoordinate() << 0 << QString() << QJsonValue() << 0.0;
        QTest::newRow("one marker") << QList<Map3DStop>{stop(3.86, 11.51)} << QGeoCoordinate() << 0
                                    << QStringLiteral("easeTo") << QJsonValue(lngLat(3.86, 11.51)) << 0.0;
        QTest::newRow("user alone") << QList<Map3DStop>{} << QGeoCoordinate(3.8, 11.4) << 0 << QStringLiteral("easeTo")
                                    << QJsonValue(lngLat(3.8, 11.4)) << 0.0;
        QTest::newRow("markers and user") << three << QGeoCoordinate(3.88, 11.60) << 0 << QStringLiteral("fitBounds")
                                          << box << 48.0;
        // The bottom padding is 48 plus the inset, so 120 gives 168.
        QTest::newRow("above the screen's card") << three << QGeoCoordinate(3.88, 11.60) << 120
                                                 << QStringLiteral("fitBounds") << box << 168.0;
        // A negative inset is taken as 0, so the bottom stays at 48.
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
        // Untilted, so every expected move has a pitch of 0.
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
            // A fitBounds move carries its box beside its options, not inside them.
            QCOMPARE((*move)[QStringLiteral("bounds")], where);
            const QJsonObject padding = options[QStringLiteral("padding")].toObject();
            QCOMPARE(padding, (QJsonObject{{QStringLiteral("top"), 48.0}, {QStringLiteral("right"), 48.0},
                                           {QStringLiteral("bottom"), bottomPadding}, {QStringLiteral("left"), 48.0}}));
        }
    }

    // The width of a label in px is its ems times a 13 px text size. A letter is 0.7 em. A
    // combining accent adds nothing, so Café written with a separate accent counts 4 letters. An
    // emoji is 1.25 em, even when it is made of several code points, such as a flag's pair or a
    // symbol with its selector.
    void labelWidth_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("ems");
        QTest::newRow("a number") << QStringLiteral("1") << 0.7;
        QTest::newRow("a short name") << QStringLiteral("Musée") << 5 * 0.7;
        QTest::newRow("an accent written apart") << QStringLiteral("Cafe\u0301") << 4 * 0.7;
        QTest::newRow("an emoji") << QStringLiteral("📍") << 1.25;
        QTest::newRow("a flag is one emoji") << QStringLiteral("🇨🇲") << 1.25;
        QTest::newRow("an emoji by its selector") << QStringLiteral("\u2764\ufe0f") << 1.25;
        QTest::newRow("nothing") << QString() << 0.0;
    }

    void labelWidth()
    {
        QFETCH(QString, label);
        QFETCH(double, ems);
        QCOMPARE(Map3DCamera::labelWidth(label), ems * 13);
    }

    // A label is centred on its marker: the sides of a fitted box keep half the widest label free.
    void fitKeepsRoomForLabels_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("sides");
        QTest::newRow("numbers") << QStringList{QStringLiteral("1"), QStringLiteral("12")} << 48.0;
        QTest::newRow("an emoji") << QStringList{QStringLiteral("📍")} << 48.0;
        // 14 letters of 0.7 em at 13 px: 127.4 px, half of it rounded up and the margin.
        QTest::newRow("a cut place name") << QStringList{QStringLiteral("1"), QStringLiteral("Marché Mokolo…")} << 76.0;
        QTest::newRow("a long text stops at the most") << QStringList{QString(60, QLatin1Char('m'))} << 120.0;
    }

    // A first stop labelled 9 is added to each row's labels, on points close together, so that a
    // fitBounds move is always produced.
    void fitKeepsRoomForLabels()
    {
        QFETCH(QStringList, labels);
        QFETCH(double, sides);
        QList<Map3DStop> stops{stop(3.86, 11.51, QStringLiteral("9"))};
        for (qsizetype i = 0; i < labels.size(); ++i)
            stops << stop(3.87 + 0.01 * double(i), 11.52, labels.at(i));
        // A label of a marker that cannot be placed is not drawn and takes no room.
        stops << Map3DStop{QGeoCoordinate(), QString(80, QLatin1Char('m')), QColor(Qt::red)};
        // Tilt changes none of the padding.
        for (const bool tilted : {false, true}) {
            const auto move = Map3DCamera::fit(stops, {}, tilted, 30);
            QVERIFY(move);
            // The bottom is 48 plus the 30 px inset, giving 78. The numbers and the emoji rows
            // keep 48 on the sides, so labels that narrow add no room.
            QCOMPARE((*move)[QStringLiteral("options")][QStringLiteral("padding")].toObject(),
                     (QJsonObject{{QStringLiteral("top"), 48.0}, {QStringLiteral("right"), sides},
                                  {QStringLiteral("bottom"), 78.0}, {QStringLiteral("left"), sides}}));
        }
    }

    // A tap on a group eases to the group's centre at the zoom where it splits, always tilted
    // here. The bearing is the reported camera's if there is one, and otherwise 0. The reported
    // centre and zoom are not used.
    void clusterExpansionCamera_data()
    {
        QTest::addColumn<QGeoCoordinate>("centre");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QJsonObject>("options");   // empty: no move
        QTest::newRow("where the group splits") << QGeoCoordinate(3.87, 11.52) << 14.0 << true
            << QJsonObject{{QStringLiteral("center"), lngLat(3.87, 11.52)}, {QStringLiteral("zoom"), 14},
                           {QStringLiteral("bearing"), 30}, {QStringLiteral("pitch"), 55}};
        QTest::newRow("no camera reported yet") << QGeoCoordinate(3.87, 11.52) << 13.0 << false
            << QJsonObject{{QStringLiteral("center"), lngLat(3.87, 11.52)}, {QStringLiteral("zoom"), 13},
                           {QStringLiteral("bearing"), 0}, {QStringLiteral("pitch"), 55}};
        // The zoom is capped at 20, so 31 becomes 20.
        QTest::newRow("never closer than the closest zoom") << QGeoCoordinate(3.87, 11.52) << 31.0 << true
            << QJsonObject{{QStringLiteral("center"), lngLat(3.87, 11.52)}, {QStringLiteral("zoom"), 20},
                           {QStringLiteral("bearing"), 30}, {QStringLiteral("pitch"), 55}};
        // An invalid centre, a negative zoom or an infinite one gives no move.
        QTest::newRow("no place") << QGeoCoordinate() << 14.0 << true << QJsonObject();
        QTest::newRow("a negative zoom") << QGeoCoordinate(3.87, 11.52) << -1.0 << true << QJsonObject();
        QTest::newRow("an endless zoom") << QGeoCoordinate(3.87, 11.52) << qInf() << true << QJsonObject();
    }

    void clusterExpansionCamera()
    {
        QFETCH(QGeoCoordinate, centre);
        QFETCH(double, zoom);
        QFETCH(bool, reported);
        QFETCH(QJsonObject, options);
        std::optional<Map3DCamera::View> view;
        if (reported)
            view = Map3DCamera::View{QGeoCoordinate(3.7, 11.3), 12, 30};
        const auto move = Map3DCamera::clusterExpansion(centre, zoom, view, true);
        QCOMPARE(move.has_value(), !options.isEmpty());
        if (!move)
            return;
        QCOMPARE((*move)[QStringLiteral("method")].toString(), QStringLiteral("easeTo"));
        QCOMPARE((*move)[QStringLiteral("options")].toObject(), options);
    }

    // Switching tilt eases to a new pitch, 55 here. If the page has reported a camera, its centre,
    // zoom and bearing are kept. Otherwise the first marker is used at zoom 16 with no bearing,
    // and the user when there is no marker.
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

    // The satellite style is a version 8 style with one raster source and one raster layer, both
    // named satellite. The tile address is the given base followed by a tile path with z, y and x
    // placeholders, in tiles of 256 px.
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

    // The scene sends nothing until the page reports pageReady. It then sends a single init with
    // the street style address and a first camera whose pitch follows the initial tilt.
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

        // Once the style has loaded, the stored arguments are drawn in one draw command, followed
        // by a fit. The bottom padding is 48 plus the inset of 100, giving 148.
        page.report("styleLoaded");
        const QList<QJsonObject> drawn = page.take();
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn.at(0)[QStringLiteral("type")].toString(), QStringLiteral("draw"));
        QCOMPARE(layerIds(drawn.at(0)), (QStringList{QStringLiteral("kolavia-route"), QStringLiteral("kolavia-markers")}));
        QCOMPARE(drawn.at(1)[QStringLiteral("type")].toString(), QStringLiteral("camera"));
        QCOMPARE(drawn.at(1)[QStringLiteral("method")].toString(), QStringLiteral("fitBounds"));
        QCOMPARE(drawn.at(1)[QStringLiteral("options")][QStringLiteral("padding")][QStringLiteral("bottom")].toDouble(), 148.0);
    }

    // After start, setting a property to a value equal to the current one sends nothing. Stops are
    // compared by position, label and colour. The route starts empty and the user position starts
    // unset.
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
        // Set through the meta-object by property name, as QML would set it. A false return would
        // mean there is no writable property of that name.
        QVERIFY(page.scene.setProperty(property.toLatin1(), value));
        // A changed argument redraws, but the camera stays where it is, with no fit.
        QCOMPARE(page.takeTypes(), redrawn ? QStringList{QStringLiteral("draw")} : QStringList{});
    }

    // Shown only once the page drew a frame with what the scene sent last; each new drawing, style or
    // page start hides it again until its own frame.
    void drawingShownFollowsThePagesFrames()
    {
        PageDouble page;
        // Every change of drawingShown is counted, to show that each one is signalled once.
        QSignalSpy changes(&page.scene, &Map3DScene::drawingShownChanged);
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.report("pageReady");
        page.report("styleLoaded");
        page.report("ready");
        // ready alone does not show the drawing. Only a frame reported after the last draw does.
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
        // The six changes are: shown at the first frame, hidden by the new route, shown again,
        // hidden by the satellite switch, shown at its frame, and hidden by the new pageReady.
        QCOMPARE(changes.size(), 6);   // each change told once
    }

    // Between styleLoaded and ready, the tilt and satellite switches are ignored, not queued. Tilt
    // stays at its default of on and satellite stays off, and nothing is sent.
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

    // Each switch of style sends one style command, and on that style's load sends a redraw and a
    // fresh fit.
    void satelliteAndBackRedrawAndRefitEachTime()
    {
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.start();

        page.scene.toggleSatellite();
        QVERIFY(page.scene.satellite());
        const QList<QJsonObject> toSatellite = page.take();
        QCOMPARE(toSatellite.size(), 1);
        // The satellite style goes as a whole document built from the imagery address, and the
        // street style goes back as its address.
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

    // A camera event stores the page's view. Toggling tilt off then eases to that centre, zoom and
    // bearing with a pitch of 0.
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
        // The scene starts tilted, so one toggle turns tilt off.
        QVERIFY(!page.scene.tilted());
        const QList<QJsonObject> moves = page.take();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.at(0)[QStringLiteral("options")].toObject(),
                 (QJsonObject{{QStringLiteral("center"), lngLat(3.7, 11.3)}, {QStringLiteral("zoom"), 12},
                              {QStringLiteral("bearing"), 10}, {QStringLiteral("pitch"), 0}}));
    }

    // A tap naming a stop index gives stopTapped, with or without a point. That index must be a
    // whole number within the current stops; otherwise the tap is dropped and is not taken as a
    // map tap. A tap with only a point gives mapTapped with that latitude and longitude, and one
    // with neither gives nothing.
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
        // Index 2 points past the end of the two stops given, as a tap on a marker from an
        // earlier, longer list would.
        pastTheEnd.insert(QStringLiteral("stopIndex"), 2);
        QJsonObject negative = at;
        negative.insert(QStringLiteral("stopIndex"), -1);
        QJsonObject fraction = at;
        // A fraction is not a whole index, so it selects nothing.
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
        // The street style is never loaded here. After pageReady, the first error switches to the
        // offline ground.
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
        // The ground style is sent as a document.
        QCOMPARE(fallback.at(0)[QStringLiteral("style")].toObject(), Map3DStyles::offline());
        // The ground has no sources, so loading it needs no network.
        QCOMPARE(Map3DStyles::offline()[QStringLiteral("sources")].toObject(), QJsonObject());
        // The error's message is kept as the page problem.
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

        // The street style is tried again each time it comes back from satellite, and a new
        // failure brings the ground back again.
        page.scene.toggleSatellite();
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toObject(), Map3DStyles::satellite(imageryUrl));
        page.report("styleLoaded");
        page.take();
        page.scene.toggleSatellite();
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toString(), styleUrl);
        page.report(failure);
        QCOMPARE(page.take().at(0)[QStringLiteral("style")].toObject(), Map3DStyles::offline());
    }

    // Only console messages of level 2 are kept as the page problem, and a later error event
    // replaces it. Text that is not a JSON object leaves the problem unchanged and draws no
    // command.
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

    // With clustered set, the markers' source groups nearby points, and a clusters layer is drawn
    // between the markers and the user. With no markers there is neither a markers layer nor a
    // clusters layer.
    void groupedMarkers_data()
    {
        QTest::addColumn<bool>("clustered");
        QTest::addColumn<QList<Map3DStop>>("stops");
        QTest::addColumn<QStringList>("layers");
        // The first two stops lie within about 0.0001 degrees of each other, close enough to be
        // grouped.
        const QList<Map3DStop> three{stop(3.86, 11.51, QStringLiteral("Musée")), stop(3.8601, 11.5101, QStringLiteral("2")),
                                     stop(3.90, 11.48, QStringLiteral("📍"))};
        const QStringList all{QStringLiteral("kolavia-route"), QStringLiteral("kolavia-markers"), QStringLiteral("kolavia-user")};
        QTest::newRow("a trip map keeps every stop") << false << three << all;
        // The groups over the markers, under the user's position.
        QTest::newRow("the city map groups them") << true << three
            << QStringList{QStringLiteral("kolavia-route"), QStringLiteral("kolavia-markers"),
                           QStringLiteral("kolavia-clusters"), QStringLiteral("kolavia-user")};
        QTest::newRow("no marker, no group") << true << QList<Map3DStop>{}
                                             << QStringList{QStringLiteral("kolavia-route"), QStringLiteral("kolavia-user")};
    }

    void groupedMarkers()
    {
        QFETCH(bool, clustered);
        QFETCH(QList<Map3DStop>, stops);
        QFETCH(QStringList, layers);
        const QList<QGeoCoordinate> route{QGeoCoordinate(3.86, 11.51), QGeoCoordinate(3.90, 11.48)};
        // The fourth argument turns grouping on.
        const QJsonObject drawing = Map3DAnnotations::drawing(stops, route, QGeoCoordinate(3.85, 11.5), clustered);
        QCOMPARE(layerIds(drawing), layers);
        // Every marker keeps its label and its index, grouped or not: the page shows a label while its
        // marker stands alone.
        const QJsonArray labels = drawing[QStringLiteral("labels")].toArray();
        QCOMPARE(labels.size(), stops.size());
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QCOMPARE(labels.at(i)[QStringLiteral("stopIndex")].toInt(), int(i));
            QCOMPARE(labels.at(i)[QStringLiteral("text")].toString(), stops.at(i).label);
        }
        const bool grouped = layers.contains(QStringLiteral("kolavia-clusters"));
        QCOMPARE(drawing.contains(QStringLiteral("clusters")), grouped);
        if (!grouped)
            return;

        const QJsonObject markers = layerNamed(drawing, QStringLiteral("kolavia-markers"));
        const QJsonObject source = markers[QStringLiteral("source")].toObject();
        QCOMPARE(source[QStringLiteral("type")].toString(), QStringLiteral("geojson"));
        QCOMPARE(source[QStringLiteral("cluster")].toBool(), true);
        // The grouping radius and the highest zoom at which points are still grouped are set on
        // the source itself.
        QCOMPARE(source[QStringLiteral("clusterRadius")].toDouble(), 56.0);
        QCOMPARE(source[QStringLiteral("clusterMaxZoom")].toDouble(), 16.0);
        // The source still holds a feature for every stop; grouping happens in the page, not in
        // the drawing.
        QCOMPARE(featuresOf(markers).size(), stops.size());
        // Single markers draw only what stands alone, in their own colours; the groups draw the rest
        // from the same source.
        const QJsonArray notGrouped{QStringLiteral("!"), QJsonArray{QStringLiteral("has"), QStringLiteral("point_count")}};
        QCOMPARE(markers[QStringLiteral("layer")][QStringLiteral("filter")].toArray(), notGrouped);
        QCOMPARE(markers[QStringLiteral("layer")][QStringLiteral("paint")][QStringLiteral("circle-color")].toArray(),
                 (QJsonArray{QStringLiteral("get"), QStringLiteral("colour")}));
        // The groups layer reads the same source by its id rather than carrying data of its own.
        const QJsonObject groups = layerNamed(drawing, QStringLiteral("kolavia-clusters"));
        QCOMPARE(groups[QStringLiteral("source")], QJsonValue(QStringLiteral("kolavia-markers")));
        const QJsonObject groupLayer = groups[QStringLiteral("layer")].toObject();
        QCOMPARE(groupLayer[QStringLiteral("type")].toString(), QStringLiteral("circle"));
        QCOMPARE(groupLayer[QStringLiteral("filter")].toArray(),
                 (QJsonArray{QStringLiteral("has"), QStringLiteral("point_count")}));
        // A step expression on the point count: radius 18 under 10 points, 22 from 10, and 26 from
        // 50.
        QCOMPARE(groupLayer[QStringLiteral("paint")][QStringLiteral("circle-radius")].toArray(),
                 (QJsonArray{QStringLiteral("step"), QJsonArray{QStringLiteral("get"), QStringLiteral("point_count")},
                             18, 10, 22, 50, 26}));
        QCOMPARE(groupLayer[QStringLiteral("paint")][QStringLiteral("circle-stroke-color")].toString(), QStringLiteral("#ffffff"));
        // The counts are HTML, in the labels' look.
        QCOMPARE(drawing[QStringLiteral("clusters")].toObject(),
                 (QJsonObject{{QStringLiteral("source"), QStringLiteral("kolavia-markers")},
                              {QStringLiteral("size"), 13},
                              {QStringLiteral("colour"), QStringLiteral("#ffffff")},
                              {QStringLiteral("haloColour"), QStringLiteral("rgba(17, 24, 39, 0.9)")},
                              {QStringLiteral("haloWidth"), 2}}));
    }

    // Turning grouping on after start redraws once with the clusters layer, and setting the same
    // value again sends nothing. A new style's draw keeps grouping. Turning it off redraws without
    // it.
    void clusteredFollowsTheView()
    {
        PageDouble page;
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000")),
                             stopValue(3.8601, 11.5101, QStringLiteral("2"), QStringLiteral("#ff0000"))});
        page.start();
        QVERIFY(!page.scene.clustered());
        page.scene.setClustered(true);
        QList<QJsonObject> sent = page.take();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0)[QStringLiteral("type")].toString(), QStringLiteral("draw"));
        QVERIFY(layerIds(sent.at(0)).contains(QStringLiteral("kolavia-clusters")));
        page.scene.setClustered(true);
        QVERIFY(page.take().isEmpty());
        // A new style draws grouped again.
        page.scene.toggleSatellite();
        page.report("styleLoaded");
        sent = page.take();
        // Index 1, since the style command sent by the switch comes first.
        QCOMPARE(sent.at(1)[QStringLiteral("type")].toString(), QStringLiteral("draw"));
        QVERIFY(sent.at(1).contains(QStringLiteral("clusters")));
        page.scene.setClustered(false);
        sent = page.take();
        QCOMPARE(sent.size(), 1);
        QVERIFY(!layerIds(sent.at(0)).contains(QStringLiteral("kolavia-clusters")));
    }

    // A tap on a group opens it where it splits; whatever the page says, it is never a marker's tap or
    // the map's.
    void clusterTaps_data()
    {
        QTest::addColumn<QJsonValue>("cluster");
        QTest::addColumn<double>("zoom");   // of the move; 0: none
        const QJsonArray centre = lngLat(3.87, 11.52);
        QTest::newRow("a group") << QJsonValue(QJsonObject{{QStringLiteral("center"), centre}, {QStringLiteral("zoom"), 14.5}})
                                 << 14.5;
        QTest::newRow("zoom as text") << QJsonValue(QJsonObject{{QStringLiteral("center"), centre},
                                                                {QStringLiteral("zoom"), QStringLiteral("14")}}) << 0.0;
        QTest::newRow("no centre") << QJsonValue(QJsonObject{{QStringLiteral("zoom"), 14}}) << 0.0;
        QTest::newRow("centre of one number") << QJsonValue(QJsonObject{{QStringLiteral("center"), QJsonArray{11.52}},
                                                                         {QStringLiteral("zoom"), 14}}) << 0.0;
        QTest::newRow("not an object") << QJsonValue(42) << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0.0;
    }

    // Grouping is on, and the tap names stop 0, a valid index, yet a tap with a cluster field
    // never gives a stop tap or a map tap. A camera move follows only when the cluster has a
    // numeric zoom and a centre of two numbers.
    void clusterTaps()
    {
        QFETCH(QJsonValue, cluster);
        QFETCH(double, zoom);
        PageDouble page;
        page.scene.setClustered(true);
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        page.start();
        QSignalSpy stops(&page.scene, &Map3DScene::stopTapped);
        QSignalSpy map(&page.scene, &Map3DScene::mapTapped);
        page.report(QJsonObject{{QStringLiteral("type"), QStringLiteral("tap")},
                                {QStringLiteral("latitude"), 3.87},
                                {QStringLiteral("longitude"), 11.52},
                                {QStringLiteral("stopIndex"), 0},
                                {QStringLiteral("cluster"), cluster}});
        QCOMPARE(stops.size(), 0);
        QCOMPARE(map.size(), 0);
        const QList<QJsonObject> sent = page.take();
        // A zoom of 0 in the data means no move is expected.
        QCOMPARE(sent.size(), zoom > 0 ? 1 : 0);
        if (zoom > 0) {
            QCOMPARE(sent.at(0)[QStringLiteral("type")].toString(), QStringLiteral("camera"));
            QCOMPARE(sent.at(0)[QStringLiteral("options")][QStringLiteral("zoom")].toDouble(), zoom);
            QCOMPARE(sent.at(0)[QStringLiteral("options")][QStringLiteral("center")].toArray(), lngLat(3.87, 11.52));
        }
    }

    // The quiet line over the map: shown while the base map (the street style, or the tiles of the style
    // on screen) could not be loaded, gone once a style loads on its own. One letter per step: 1 shown.
    void baseMapLine_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("groundsAsked");   // plain grounds the scene asked the page to load
        const auto steps = [](const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
        QTest::newRow("the street style loads") << steps("pageReady styleLoaded ready frame") << "0000" << 0;
        QTest::newRow("the street style is unreachable")
            << steps("pageReady styleError styleLoaded ready styleError") << "01111" << 1;
        // An error on the base map's tile source shows the line, and a later frame does not clear
        // it.
        QTest::newRow("its tiles fail") << steps("pageReady styleLoaded ready tileError frame") << "00011" << 0;
        // Errors on the drawing's own kolavia sources, and errors with no source, are not base-map
        // failures.
        QTest::newRow("the drawing's own data and scripts are not the base map")
            << steps("pageReady styleLoaded ready ownSourceError scriptError") << "00000" << 0;
        QTest::newRow("satellite, then a street style that loads")
            << steps("pageReady styleError styleLoaded ready satellite styleLoaded satellite styleLoaded")
            << "01111000" << 1;
        QTest::newRow("satellite, then the street style still unreachable")
            << steps("pageReady styleError styleLoaded ready satellite styleLoaded satellite styleError styleLoaded")
            << "011110011" << 2;
        // A tile error that arrives while a new style replaces the old one is ignored.
        QTest::newRow("tiles of a style being replaced")
            << steps("pageReady styleLoaded ready satellite tileError styleLoaded") << "000000" << 0;
        QTest::newRow("imagery tiles fail") << steps("pageReady styleLoaded ready satellite styleLoaded tileError")
                                            << "000001" << 0;
        QTest::newRow("tiles fail, then back from satellite")
            << steps("pageReady styleLoaded ready tileError satellite styleLoaded satellite styleLoaded")
            << "00011000" << 0;
        // A second pageReady clears the line, as every page start does.
        QTest::newRow("a page loaded again starts afresh") << steps("pageReady styleError pageReady") << "010" << 1;
    }

    void baseMapLine()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(int, groundsAsked);
        // The error carries a source id only when one is given. An error without one stands for a
        // failure of the style itself or of a script.
        const auto error = [](const char* message, const QJsonValue& source = {}) {
            QJsonObject event{{QStringLiteral("type"), QStringLiteral("error")},
                              {QStringLiteral("message"), QString::fromLatin1(message)}};
            if (source.isString())
                event.insert(QStringLiteral("sourceId"), source);
            return event;
        };
        PageDouble page;
        QSignalSpy changes(&page.scene, &Map3DScene::baseMapUnavailableChanged);
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#ff0000"))});
        QString seen;
        int grounds = 0;
        bool was = false;
        int flips = 0;
        for (const QString& step : steps) {
            if (step == QLatin1String("satellite"))
                page.scene.toggleSatellite();
            else if (step == QLatin1String("styleError"))
                page.report(error("Failed to fetch"));
            else if (step == QLatin1String("tileError"))
                page.report(error("Failed to fetch", QStringLiteral("openmaptiles")));
            else if (step == QLatin1String("ownSourceError"))
                page.report(error("bad data", QStringLiteral("kolavia-markers")));
            else if (step == QLatin1String("scriptError"))
                page.report(error("TypeError: x is undefined"));
            else
                page.report(step.toLatin1().constData());
            // Commands are drained after each step. Only style commands whose document equals the
            // offline ground count as grounds asked.
            for (const QJsonObject& command : page.take()) {
                if (command[QStringLiteral("type")] == QLatin1String("style")
                    && command[QStringLiteral("style")].toObject() == Map3DStyles::offline())
                    ++grounds;
            }
            seen += page.scene.baseMapUnavailable() ? QLatin1Char('1') : QLatin1Char('0');
            // The expected signal count is the number of flips between consecutive steps, starting
            // from not shown.
            flips += page.scene.baseMapUnavailable() != was ? 1 : 0;
            was = page.scene.baseMapUnavailable();
        }
        QCOMPARE(seen, shown);
        QCOMPARE(grounds, groundsAsked);
        QCOMPARE(changes.size(), flips);   // each change told once
    }

    // CssColour::parse reads hex in three, four, six or eight digits with alpha last, and rgb,
    // rgba, hsl and hsla with commas or spaces. Channels are clamped to their range. hsl needs
    // percentages for saturation and lightness. Names are read only when namesAllowed is true.
    void cssColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("namesAllowed");
        QTest::addColumn<QColor>("colour");   // invalid: not a colour
        QTest::newRow("#rgb") << QStringLiteral("#fa0") << false << QColor(255, 170, 0);
        // Each digit of the short form is doubled: fa08 gives ff aa 00 88, so alpha is 136.
        QTest::newRow("#rgba") << QStringLiteral("#fa08") << false << QColor(255, 170, 0, 136);
        QTest::newRow("#rrggbb") << QStringLiteral(" #2563EB ") << false << QColor(0x25, 0x63, 0xeb);
        QTest::newRow("#rrggbbaa: alpha last") << QStringLiteral("#2563eb80") << false << QColor(0x25, 0x63, 0xeb, 0x80);
        QTest::newRow("rgb") << QStringLiteral("rgb(10, 20, 30)") << false << QColor(10, 20, 30);
        // An alpha of 0.5 is 127.5 units, which reads as 128; nearColour accepts either neighbour.
        QTest::newRow("rgba") << QStringLiteral("rgba(10,20,30,0.5)") << false << QColor(10, 20, 30, 128);
        QTest::newRow("rgb with spaces and alpha") << QStringLiteral("rgb(10 20 30 / 50%)") << false << QColor(10, 20, 30, 128);
        QTest::newRow("rgb in percent") << QStringLiteral("rgb(100%, 0%, 50%)") << false << QColor(255, 0, 128);
        // 300 is clamped to 255 and -5 to 0.
        QTest::newRow("rgb beyond its range") << QStringLiteral("rgb(300, -5, 0)") << false << QColor(255, 0, 0);
        QTest::newRow("hsl") << QStringLiteral("hsl(120, 100%, 25%)") << false << QColor(0, 128, 0);
        QTest::newRow("hsla in degrees") << QStringLiteral("HSLA(120deg, 100%, 25%, 0.5)") << false << QColor(0, 128, 0, 128);
        // A hue of 480 is 120 after a full turn.
        QTest::newRow("hue past a turn") << QStringLiteral("hsl(480, 100%, 25%)") << false << QColor(0, 128, 0);
        QTest::newRow("a name where names are read") << QStringLiteral("white") << true << QColor(255, 255, 255);
        QTest::newRow("a name inside an expression") << QStringLiteral("white") << false << QColor();
        QTest::newRow("a word") << QStringLiteral("park") << true << QColor();
        QTest::newRow("two digits") << QStringLiteral("#ab") << false << QColor();
        QTest::newRow("not hexadecimal") << QStringLiteral("#ggg") << false << QColor();
        QTest::newRow("two channels") << QStringLiteral("rgb(1, 2)") << false << QColor();
        QTest::newRow("words for channels") << QStringLiteral("rgb(a, b, c)") << false << QColor();
        QTest::newRow("hsl without percents") << QStringLiteral("hsl(120, 100, 25)") << false << QColor();
        QTest::newRow("unclosed") << QStringLiteral("rgb(1, 2, 3") << false << QColor();
        QTest::newRow("empty") << QString() << true << QColor();
    }

    void cssColours()
    {
        QFETCH(QString, text);
        QFETCH(bool, namesAllowed);
        QFETCH(QColor, colour);
        const auto read = CssColour::parse(text, namesAllowed);
        QCOMPARE(read.has_value(), colour.isValid());
        if (!read)
            return;
        // On failure the message shows the colour read, in Qt's #AARRGGBB form.
        QVERIFY2(nearColour(*read, colour), qPrintable(read->name(QColor::HexArgb)));
        // Written back, it reads the same.
        const auto again = CssColour::parse(CssColour::format(*read), false);
        QVERIFY(again && nearColour(*again, *read));
    }

    // Ground and line colours are muted and their lightness turned over into a dark range: white
    // becomes #141414, 20 units, about 8 %, and black becomes #666666, 102 units, or 40 %. Text
    // and halo colours turn over fully. Alpha and hue are kept.
    void darkColours_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonValue>("dark");
        // Grounds: white becomes the darkest, black the lightest a line may be (8% + 32%), muted.
        QTest::newRow("white ground") << QStringLiteral("background-color") << QJsonValue(QStringLiteral("#ffffff"))
                                      << QJsonValue(QStringLiteral("#141414"));
        QTest::newRow("black line") << QStringLiteral("line-color") << QJsonValue(QStringLiteral("#000"))
                                    << QJsonValue(QStringLiteral("#666666"));
        QTest::newRow("pale water keeps its hue") << QStringLiteral("fill-color")
            << QJsonValue(QStringLiteral("hsl(210, 50%, 80%)")) << QJsonValue(QStringLiteral("#1b252f"));
        QTest::newRow("see-through fill") << QStringLiteral("fill-color")
            << QJsonValue(QStringLiteral("rgba(255, 255, 255, 0.5)")) << QJsonValue(QStringLiteral("rgba(20, 20, 20, 0.5)"));
        QTest::newRow("a named ground") << QStringLiteral("fill-color") << QJsonValue(QStringLiteral("white"))
                                        << QJsonValue(QStringLiteral("#141414"));
        // Texts and halos turn over in full.
        QTest::newRow("dark text") << QStringLiteral("text-color") << QJsonValue(QStringLiteral("#333333"))
                                   << QJsonValue(QStringLiteral("#cccccc"));
        QTest::newRow("white halo") << QStringLiteral("text-halo-color") << QJsonValue(QStringLiteral("white"))
                                    << QJsonValue(QStringLiteral("#000000"));
        // Every colour of an expression or a zoom function; a word that is a value to match stays.
        QTest::newRow("by zoom") << QStringLiteral("line-color")
            << QJsonValue(QJsonArray{QStringLiteral("interpolate"), QJsonArray{QStringLiteral("linear")},
                                     QJsonArray{QStringLiteral("zoom")}, 5, QStringLiteral("#fff"), 10, QStringLiteral("#000")})
            << QJsonValue(QJsonArray{QStringLiteral("interpolate"), QJsonArray{QStringLiteral("linear")},
                                     QJsonArray{QStringLiteral("zoom")}, 5, QStringLiteral("#141414"), 10,
                                     QStringLiteral("#666666")});
        // Inside a match, the value white is a label to compare against and stays as it is, while
        // the output colours are darkened.
        QTest::newRow("by class") << QStringLiteral("fill-color")
            << QJsonValue(QJsonArray{QStringLiteral("match"), QJsonArray{QStringLiteral("get"), QStringLiteral("class")},
                                     QStringLiteral("white"), QStringLiteral("#000000"), QStringLiteral("#ffffff")})
            << QJsonValue(QJsonArray{QStringLiteral("match"), QJsonArray{QStringLiteral("get"), QStringLiteral("class")},
                                     QStringLiteral("white"), QStringLiteral("#666666"), QStringLiteral("#141414")});
        QTest::newRow("zoom function") << QStringLiteral("fill-color")
            << QJsonValue(QJsonObject{{QStringLiteral("base"), 1.2},
                                      {QStringLiteral("stops"), QJsonArray{QJsonArray{5, QStringLiteral("#fff")}}}})
            << QJsonValue(QJsonObject{{QStringLiteral("base"), 1.2},
                                      {QStringLiteral("stops"), QJsonArray{QJsonArray{5, QStringLiteral("#141414")}}}});
        // Properties that are not colours pass through unchanged, as do strings that are not
        // colours and numbers.
        QTest::newRow("not a colour property") << QStringLiteral("line-width") << QJsonValue(QStringLiteral("#ffffff"))
                                               << QJsonValue(QStringLiteral("#ffffff"));
        QTest::newRow("not a colour") << QStringLiteral("fill-color") << QJsonValue(QStringLiteral("nonsense"))
                                      << QJsonValue(QStringLiteral("nonsense"));
        QTest::newRow("a number") << QStringLiteral("fill-color") << QJsonValue(3) << QJsonValue(3);
    }

    void darkColours()
    {
        QFETCH(QString, property);
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, dark);
        // Comparing with sameColours lets the darkened colour differ by one unit per channel,
        // provided it is written in the expected form.
        const QJsonValue seen = Map3DDarkLook::darkened(property, value);
        QVERIFY2(sameColours(seen, dark), QJsonDocument(QJsonArray{seen}).toJson(QJsonDocument::Compact).constData());
    }

    // The style's layers as the page reports them give the dark look, and their own colours back.
    void darkPaintsOfAStyle()
    {
        // Only the first two layers are expected to give paints. The kolavia markers layer is the
        // drawing's own. The raster layer has no paint. The fill layer has no id. The odd layer's
        // paint is not an object. The 7 is not a layer. line-width is not a colour.
        const QJsonArray layers{
            QJsonObject{{QStringLiteral("id"), QStringLiteral("background")}, {QStringLiteral("type"), QStringLiteral("background")},
                        {QStringLiteral("paint"), QJsonObject{{QStringLiteral("background-color"), QStringLiteral("#ffffff")}}}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("road")}, {QStringLiteral("type"), QStringLiteral("line")},
                        {QStringLiteral("paint"), QJsonObject{{QStringLiteral("line-color"), QStringLiteral("#000000")},
                                                              {QStringLiteral("line-width"), 3}}}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("kolavia-markers")}, {QStringLiteral("type"), QStringLiteral("circle")},
                        {QStringLiteral("paint"), QJsonObject{{QStringLiteral("circle-color"), QStringLiteral("#ffffff")}}}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("imagery")}, {QStringLiteral("type"), QStringLiteral("raster")}},
            QJsonObject{{QStringLiteral("type"), QStringLiteral("fill")},
                        {QStringLiteral("paint"), QJsonObject{{QStringLiteral("fill-color"), QStringLiteral("#ffffff")}}}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("odd")}, {QStringLiteral("paint"), QStringLiteral("#ffffff")}},
            QJsonValue(7),
        };
        const auto change = [](const char* layer, const char* property, const char* value) {
            return QJsonObject{{QStringLiteral("layer"), QString::fromLatin1(layer)},
                               {QStringLiteral("property"), QString::fromLatin1(property)},
                               {QStringLiteral("value"), QString::fromLatin1(value)}};
        };
        // With true, each change holds the layer id, the property and the dark value. With false,
        // it holds the layer's own value, which the scene sends to undo the dark look.
        QCOMPARE(Map3DDarkLook::paints(layers, true), (QJsonArray{change("background", "background-color", "#141414"),
                                                                  change("road", "line-color", "#666666")}));
        QCOMPARE(Map3DDarkLook::paints(layers, false), (QJsonArray{change("background", "background-color", "#ffffff"),
                                                                   change("road", "line-color", "#000000")}));
    }

    // The scene paints the loaded style dark under the dark theme, before drawing on it, and follows the
    // theme while the map is open; imagery keeps its colours; the plain ground turns dark too.
    void darkThemePaintsTheStyle()
    {
        // The street style here has a single layer, its background.
        const QJsonArray streetLayers{QJsonObject{
            {QStringLiteral("id"), QStringLiteral("background")}, {QStringLiteral("type"), QStringLiteral("background")},
            {QStringLiteral("paint"), QJsonObject{{QStringLiteral("background-color"), QStringLiteral("#f8f4f0")}}}}};
        const auto loaded = [](const QJsonArray& layers) {
            return QJsonObject{{QStringLiteral("type"), QStringLiteral("styleLoaded")}, {QStringLiteral("layers"), layers}};
        };
        // Takes the only paint change and reads its value as a colour. Any other number of changes
        // gives no colour.
        const auto groundOf = [](const QJsonObject& paint) {
            const QJsonArray changes = paint[QStringLiteral("paints")].toArray();
            return changes.size() == 1 ? CssColour::parse(changes.at(0)[QStringLiteral("value")].toString(), true) : std::nullopt;
        };
        PageDouble page;
        page.scene.setDark(true);
        page.scene.setStops({stopValue(3.86, 11.51, QStringLiteral("1"), QStringLiteral("#e11d48"))});
        page.report("pageReady");
        page.take();
        page.report(loaded(streetLayers));
        page.report("ready");
        QList<QJsonObject> sent = page.take();
        // When dark, a style load sends three commands: a paint first, so the style is darkened
        // before anything is drawn on it, then the draw and the fit.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0)[QStringLiteral("type")].toString(), QStringLiteral("paint"));
        auto ground = groundOf(sent.at(0));
        // A lightness under 0.15 marks the ground as turned dark.
        QVERIFY(ground && ground->lightnessF() < 0.15);
        QCOMPARE(sent.at(1)[QStringLiteral("type")].toString(), QStringLiteral("draw"));
        // The markers keep their category's colour.
        QCOMPARE(featuresOf(layerNamed(sent.at(1), QStringLiteral("kolavia-markers"))).at(0)[QStringLiteral("properties")]
                     [QStringLiteral("colour")].toString(), QStringLiteral("#e11d48"));

        // Switching to light while the map is open sends one paint with the style's own ground
        // colour. Setting light again sends nothing.
        page.scene.setDark(false);
        sent = page.take();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(groundOf(sent.at(0)), CssColour::parse(QStringLiteral("#f8f4f0"), false));
        page.scene.setDark(false);
        QVERIFY(page.take().isEmpty());

        page.scene.setDark(true);
        page.take();
        page.scene.toggleSatellite();
        page.report(loaded(Map3DStyles::satellite(imageryUrl)[QStringLiteral("layers")].toArray()));
        // The satellite style's only layer is raster and has no colour paints, so the load sends
        // no paint. The style command comes from the switch itself.
        QCOMPARE(page.takeTypes(), (QStringList{QStringLiteral("style"), QStringLiteral("draw"), QStringLiteral("camera")}));
        // The satellite style has nothing to repaint, so switching the theme sends nothing.
        page.scene.setDark(false);
        QVERIFY(page.take().isEmpty());

        // Back to a street style that cannot be loaded: the plain ground, dark.
        page.scene.setDark(true);
        page.scene.toggleSatellite();
        // An error while the street style loads swaps in the offline ground.
        page.report(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("message"), QStringLiteral("x")}});
        page.take();
        // The ground's layers are painted dark as any street style's would be, before the drawing.
        page.report(loaded(Map3DStyles::offline()[QStringLiteral("layers")].toArray()));
        sent = page.take();
        QCOMPARE(sent.at(0)[QStringLiteral("type")].toString(), QStringLiteral("paint"));
        ground = groundOf(sent.at(0));
        QVERIFY(ground && ground->lightnessF() < 0.15);
        // A theme change before the next style loads waits for it.
        page.scene.toggleSatellite();
        page.take();
        // A theme change while a style is loading sends nothing then.
        page.scene.setDark(false);
        QVERIFY(page.take().isEmpty());
    }
};

// No GUI application is created; colour parsing and the JSON work need none.
QTEST_GUILESS_MAIN(TestMapScene)
#include "tst_map_scene.moc"
