// The catalogue, favourites and filters sheet against a loopback peer that records every request and
// answers from small fixtures: the exact query of each argument shape, the offline copy byte for byte,
// overlapping searches, and answers the real backend never gives.
#include "CoreTest.h"
#include "PropertySignals.h"
#include "CatalogueFixture.h"
#include "RawHttpServer.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "screens/FavoritesScreenState.h"
#include "screens/SearchFiltersState.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the QML module that qmlReadsThePlaces imports.
Q_IMPORT_QML_PLUGIN(KolaviaPlugin)

using namespace std::chrono_literals;
using CatalogueFixture::catalogue;
using CatalogueFixture::catalogueCopy;
using CatalogueFixture::idsOf;
using CatalogueFixture::removeCopy;

namespace {

// The French half of the stored two-language copy; this peer answers alike in both languages, so the
// English half must be the same bytes (else a marker that no expected text equals).
QString storedCopy()
{
    // The copy is expected to be exactly {"fr":<french>,"en":<english>}. For {"fr":[1],"en":[1]},
    // opening is 6 characters, split is 9, the French half is mid(6, 3) = "[1]" and the English
    // half is mid(15, 19 − 9 − 6 − 1 = 3) = "[1]".
    const QString text = QSettings().value(QLatin1String(AppConstants::offlineCacheKey)).toString();
    // Empty means no copy was written, which the shape cases read as writesCopy false.
    if (text.isEmpty())
        return text;
    const QString opening = QStringLiteral("{\"fr\":");
    const QString middle = QStringLiteral(",\"en\":");
    const qsizetype split = text.indexOf(middle);
    if (!text.startsWith(opening) || !text.endsWith(QLatin1Char('}')) || split < 0)
        return QStringLiteral("<not a two-language copy> ") + text;
    const QString french = text.mid(opening.size(), split - opening.size());
    const QString english = text.mid(split + middle.size(), text.size() - split - middle.size() - 1);
    return french == english ? french : QStringLiteral("<languages differ> ") + text;
}

QString storedCopyDate()
{
    return QSettings().value(QLatin1String(AppConstants::offlineCacheDateKey)).toString();
}

// A copy as an earlier version wrote it: one array, in one language.
void storeCopy(const QVariant& text, const QVariant& date)
{
    QSettings settings;
    // The two-language copy is removed so that the provider finds only this single-language one.
    settings.remove(QLatin1String(AppConstants::offlineCacheKey));
    settings.setValue(QLatin1String(AppConstants::offlineCacheV1Key), text);
    // An invalid QVariant means no date at all, not an empty one.
    if (date.isValid())
        settings.setValue(QLatin1String(AppConstants::offlineCacheDateKey), date);
    else
        settings.remove(QLatin1String(AppConstants::offlineCacheDateKey));
    // Flushes to storage before a provider reads the settings.
    settings.sync();
}

// One search or user position of a call sequence.
struct Step
{
    SearchArgs args;
    // When set, the position is given to the store before this step's search.
    std::optional<std::pair<double, double>> userLocation;
};

// An empty optional means the argument is not given, which for some filters keeps the previous
// search's value (see "omitted bound kept" below); the two flags clear the price and distance
// filters.
SearchArgs args(std::optional<QString> q = {}, std::optional<QString> category = {}, std::optional<int> minPrice = {},
                std::optional<int> maxPrice = {}, std::optional<double> maxDistanceKm = {}, bool resetPrice = false,
                bool resetDistance = false)
{
    // The members are given in declaration order: q, category, minPrice, maxPrice, maxDistanceKm,
    // resetPriceFilter, resetDistanceFilter.
    return SearchArgs{std::move(q), std::move(category), minPrice, maxPrice, maxDistanceKm, resetPrice, resetDistance};
}

// A position that gives user_lat=3.86&user_lng=11.52 in the expected targets.
const std::pair<double, double> nearNlongkak{3.86, 11.52};

struct ShapeCase
{
    const char* name;
    std::vector<Step> steps;
    // Only the last request's target is checked; earlier steps only build up the store's state.
    const char* target;   // of the last request
    // Whether the last step writes an offline copy; each step first removes the copy, so this
    // reflects the last search alone.
    bool writesCopy;
};

const std::vector<ShapeCase>& shapeCases()
{
    // Targets show the fixed parameter order q, category, min_price, max_price, user_lat,
    // user_lng, max_distance_km. Text persists when omitted while category does not ("text kept,
    // category dropped"). A radius goes out only with a position, a whole 5 is written as 5.0, and
    // the text is percent-encoded with spaces as %20. A copy is written only when no text,
    // category or price bound is sent; a radius does not prevent it.
    static const std::vector<ShapeCase> cases{
        {"empty text", {{args(QString())}}, "/destinations", true},
        {"no arguments", {{args()}}, "/destinations", true},
        {"text", {{args(QStringLiteral("bar"))}}, "/destinations?q=bar", false},
        {"text kept, category dropped",
         {{args(QStringLiteral("musée"), QStringLiteral("museum"))}, {args()}},
         "/destinations?q=mus%C3%A9e", false},
        {"category alone", {{args(std::nullopt, QStringLiteral("museum"))}}, "/destinations?category=museum", false},
        {"full price range", {{args({}, {}, 0, 50000)}}, "/destinations?min_price=0&max_price=50000", false},
        {"omitted bound kept", {{args({}, {}, 1000)}, {args(QStringLiteral("x"))}}, "/destinations?q=x&min_price=1000", false},
        {"price reset", {{args({}, {}, 1000, 2000)}, {args({}, {}, {}, {}, {}, true)}}, "/destinations", true},
        {"radius without a position", {{args({}, {}, {}, {}, 5.0)}}, "/destinations", true},
        {"radius around the user",
         {{args(), nearNlongkak}, {args({}, {}, {}, {}, 2.5)}},
         "/destinations?user_lat=3.86&user_lng=11.52&max_distance_km=2.5", true},
        {"whole radius keeps its decimal point",
         {{args(), nearNlongkak}, {args({}, {}, {}, {}, 5)}},
         "/destinations?user_lat=3.86&user_lng=11.52&max_distance_km=5.0", true},
        {"radius kept when omitted",
         {{args(), nearNlongkak}, {args({}, {}, {}, {}, 2.5)}, {args(QString())}},
         "/destinations?user_lat=3.86&user_lng=11.52&max_distance_km=2.5", true},
        {"filters sheet apply with the distance off",
         {{args(), nearNlongkak}, {args({}, {}, {}, {}, 2.5)}, {args({}, {}, 0, 50000, {}, false, true)}},
         "/destinations?min_price=0&max_price=50000", false},
        {"filters sheet reset",
         {{args(), nearNlongkak}, {args({}, {}, 10, 20, 2.5)}, {args({}, {}, {}, {}, {}, true, true)}},
         "/destinations", true},
        {"every parameter in order",
         {{args(), nearNlongkak}, {args(QStringLiteral("a"), QStringLiteral("bar"), 1, 2, 1.5)}},
         "/destinations?q=a&category=bar&min_price=1&max_price=2&user_lat=3.86&user_lng=11.52&max_distance_km=1.5",
         false},
        {"reserved characters in the text", {{args(QStringLiteral("C++ & co #1=2"))}},
         "/destinations?q=C%2B%2B%20%26%20co%20%231%3D2", false},
    };
    return cases;
}

}   // namespace

class TestCataloguePeer : public QObject
{
    Q_OBJECT

    RawHttpServer m_peer;
    // "b" appears twice, for the favourites tests to check that repeats are dropped;
    // favoritesScreenSkipsPlacesThatAreGone swaps this member and then puts it back.
    QByteArray m_favorites = R"({"destination_ids": ["b", "a", "b"]})";

    // Answers by path: the catalogue, one place, favourites, recommendations; "q=slow..." waits.
    RawHttpServer::Reply reply(const RawHttpServer::Request& request)
    {
        // The prefix checks run in order: "/destinations/a" before the 404 for other places,
        // "slow-fail" before "slow", and every specific path before the bare "/destinations",
        // whose prefix would match all of them.
        const QByteArray target = request.target();
        if (target.startsWith("/destinations/a"))
            return {RawHttpServer::json(200, R"({"id": "a", "name": "Café"})")};
        if (target.startsWith("/destinations/"))
            return {RawHttpServer::json(404, R"({"detail": "Lieu introuvable"})")};
        // A refusal delayed by 600 ms, for the overlapping-search tests.
        if (target.startsWith("/destinations?q=slow-fail"))
            return {RawHttpServer::json(503, R"({"detail": "busy"})"), 600ms};
        if (target.startsWith("/destinations?q=slow") || target.startsWith("/destinations?q=fast")) {
            // Echoes the query text as the one place's id, so a test can see which search supplied
            // the list; "slow" answers wait 600 ms and "fast" ones do not.
            const QByteArray q = target.mid(target.indexOf("q=") + 2);
            return {RawHttpServer::json(200, R"({"results": [{"id": ")" + q + R"(", "name": "n"}]})"),
                    q.startsWith("slow") ? 600ms : 0ms};
        }
        if (target.startsWith("/destinations"))
            return {RawHttpServer::json(200, catalogue)};
        if (target.startsWith("/favorites"))
            return {RawHttpServer::json(200, m_favorites)};
        if (target.startsWith("/recommendations"))
            return {RawHttpServer::json(200, R"({"results": [{"id": "r", "name": "Reco", "reasons": ["Populaire"], "score": 2}]})")};
        // Any other path gets a 404.
        return {RawHttpServer::json(404, R"({"detail": "Not Found"})")};
    }

    QByteArray lastTarget() const
    {
        // Empty when the peer has had no request since the last clear.
        return m_peer.requests().isEmpty() ? QByteArray() : m_peer.requests().last().target();
    }

    void answerWith(const QByteArray& answer)
    {
        // Every later request, whatever its path, gets these same raw bytes until init() restores
        // the routing responder.
        m_peer.setResponder([answer](const RawHttpServer::Request&) { return RawHttpServer::Reply{answer}; });
    }

    // A store holding the three places of the fixture.
    void fill(DestinationProvider& store)
    {
        // An empty text asks for the whole catalogue; it also writes the offline copy the offline
        // tests read.
        CoreTest::await(store.search(args(QString())));
        QCOMPARE(store.destinations().size(), 3);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(CoreTest::startCleanOn(m_peer)); }

    void init()
    {
        // Some slots close the peer; it listens again before the next one.
        if (!m_peer.isListening())
            QVERIFY(m_peer.listen());
        // Undoes any answerWith or delayed responder a previous slot set.
        m_peer.setResponder([this](const RawHttpServer::Request& request) { return reply(request); });
        m_peer.clearRequests();
        // No slot inherits a copy from the one before.
        removeCopy();
    }

    void argumentShapesSendTheirParameters_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(shapeCases().size()); ++i)
            QTest::newRow(shapeCases()[size_t(i)].name) << i;
    }

    void argumentShapesSendTheirParameters()
    {
        QFETCH(int, index);
        const ShapeCase& shape = shapeCases()[size_t(index)];
        DestinationProvider store;
        for (const Step& step : shape.steps) {
            if (step.userLocation)
                store.setUserLocation(step.userLocation->first, step.userLocation->second);
            // So that storedCopy shows only what the last step wrote.
            removeCopy();
            CoreTest::await(store.search(step.args));
        }
        QCOMPARE(lastTarget(), QByteArray(shape.target));
        QCOMPARE(!storedCopy().isEmpty(), shape.writesCopy);
        QVERIFY(!store.loading());
        QVERIFY(!store.hasError());
    }

    void qmlArgumentsCountOnlyWhenPresent()
    {
        // A key holding a null QVariant counts as absent, not as an empty category.
        const SearchArgs chip = SearchArgs::fromVariantMap({{"q", QStringLiteral("bar")}, {"category", QVariant()}});
        QCOMPARE(chip.q, std::optional<QString>(QStringLiteral("bar")));
        QVERIFY(!chip.category);

        // 1999.6 rounds to 2000, a nullptr radius counts as absent, and only the reset flag that
        // is present is set.
        const SearchArgs apply = SearchArgs::fromVariantMap({{"minPrice", 1999.6},
                                                             {"maxPrice", 50000},
                                                             {"maxDistanceKm", QVariant::fromValue(nullptr)},
                                                             {"resetDistanceFilter", true}});
        QVERIFY(!apply.q);
        QCOMPARE(apply.minPrice, std::optional<int>(2000));
        QCOMPARE(apply.maxPrice, std::optional<int>(50000));
        QVERIFY(!apply.maxDistanceKm);
        QVERIFY(!apply.resetPriceFilter);
        QVERIFY(apply.resetDistanceFilter);

        DestinationProvider store;
        // The QVariantMap form is not awaited here; QTRY waits for loading to end instead.
        store.search(QVariantMap{{"q", QStringLiteral("fast")}, {"category", QStringLiteral("bar")}});
        QTRY_VERIFY(!store.loading());
        QCOMPARE(lastTarget(), QByteArray("/destinations?q=fast&category=bar"));
    }

    void offlineCopyIsWrittenByteForByte()
    {
        DestinationProvider store;
        fill(store);
        QCOMPARE(storedCopy(), catalogueCopy);
        // Local time with milliseconds and no zone suffix.
        static const QRegularExpression localIsoWithMs(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)"));
        QVERIFY2(localIsoWithMs.match(storedCopyDate()).hasMatch(), qPrintable(storedCopyDate()));
        const QDateTime written = QDateTime::fromString(storedCopyDate(), Qt::ISODateWithMs);
        // Written during this test, within a minute of now.
        QVERIFY(qAbs(written.secsTo(QDateTime::currentDateTime())) < 60);

        // Read back offline, the places are those received, without their recommendation reasons.
        QList<Destination> expected = store.destinations();
        // The copy does not keep recommendation reasons, so the first place is expected back
        // without them.
        expected[0].reasons.clear();
        // Closing the peer makes the next search fail to connect, which forces the copy.
        m_peer.close();
        CoreTest::await(store.search(args()));
        QVERIFY(store.isOffline());
        QVERIFY(!store.hasError());
        QCOMPARE(store.destinations(), expected);
        // The date read back equals the one written.
        QCOMPARE(store.offlineCacheDate(), std::optional(written));
    }

    void offlineSearchFiltersTheCopy_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("index");   // into the steps below
        // "BAR" matches a name or tag regardless of case, giving places a and c.
        QTest::newRow("text in any case, name or tag") << QStringList{"a", "c"} << 0;
        QTest::newRow("text in a district") << QStringList{"a"} << 1;
        QTest::newRow("category") << QStringList{"b"} << 2;
        // A place with no price still passes a lower bound of 0.
        QTest::newRow("free place passes a lower bound of 0") << QStringList{"a", "b"} << 3;
        QTest::newRow("lower bound") << QStringList{"c"} << 4;
        // Offline, the radius is not applied even with a position set, so all three places remain.
        QTest::newRow("radius is not applied") << QStringList{"a", "b", "c"} << 5;
    }

    void offlineSearchFiltersTheCopy()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, index);
        const SearchArgs steps[] = {
            args(QStringLiteral("BAR")),
            args(QStringLiteral("basTOS")),
            args(QString(), QStringLiteral("market")),
            args(QString(), {}, 0, 50000),
            args(QString(), {}, 3000),
            args(QString(), {}, {}, {}, 0.5),
        };
        DestinationProvider store;
        fill(store);
        // Gives the radius row a centre, so only the offline path can explain why nothing is
        // dropped.
        store.setUserLocation(3.0, 10.0);
        m_peer.close();
        CoreTest::await(store.search(steps[index]));
        QCOMPARE(idsOf(store.destinations()), ids);
        QVERIFY(store.isOffline());
        QVERIFY(!store.hasError());
        QVERIFY(store.errorText(QStringLiteral("fr")).isEmpty());
    }

    void offlineUntilASearchSucceeds()
    {
        DestinationProvider store;
        fill(store);
        m_peer.close();
        CoreTest::await(store.search(args()));
        QVERIFY(store.isOffline());
        QVERIFY(m_peer.listen());
        CoreTest::await(store.search(args()));
        QVERIFY(!store.isOffline());
    }

    void offlineBannerText_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::newRow("no date") << QVariant() << QStringLiteral("Mode hors-ligne") << QStringLiteral("Offline mode");
        // French shows day/month and English month/day.
        QTest::newRow("5 March") << QVariant(QStringLiteral("2025-03-05T09:30:00.250"))
                                 << QStringLiteral("Mode hors-ligne — données du 5/3")
                                 << QStringLiteral("Offline mode — data from 3/5");
        // A date with microseconds still yields its day and month.
        QTest::newRow("microseconds") << QVariant(QStringLiteral("2024-12-25T23:59:59.123456"))
                                      << QStringLiteral("Mode hors-ligne — données du 25/12")
                                      << QStringLiteral("Offline mode — data from 12/25");
        // A date that cannot be read gives the banner without a date.
        QTest::newRow("unreadable date") << QVariant(QStringLiteral("hier")) << QStringLiteral("Mode hors-ligne")
                                         << QStringLiteral("Offline mode");
    }

    void offlineBannerText()
    {
        QFETCH(QVariant, date);
        QFETCH(QString, french);
        QFETCH(QString, english);
        // The copy goes under the older one-language key, so every row also checks that such a
        // copy is read.
        storeCopy(catalogueCopy, date);
        m_peer.close();
        DestinationProvider store;
        CoreTest::await(store.search(args()));
        QVERIFY(store.isOffline());
        QCOMPARE(store.destinations().size(), 3);
        // The date is present exactly when the expected French text shows one, marked by its "/".
        QCOMPARE(store.offlineCacheDate().has_value(), french.contains(QLatin1Char('/')));
        QCOMPARE(store.offlineBannerText(QStringLiteral("fr")), french);
        QCOMPARE(store.offlineBannerText(QStringLiteral("en")), english);
    }

    void unusableCopyKeepsTheListAndRecordsTheError_data()
    {
        QTest::addColumn<QVariant>("copy");
        QTest::newRow("none") << QVariant();
        QTest::newRow("not JSON") << QVariant(QStringLiteral("[{"));
        QTest::newRow("an object") << QVariant(QStringLiteral(R"({"id": "a", "name": "n"})"));
        QTest::newRow("an element that is no object") << QVariant(QStringLiteral(R"([{"id": "a", "name": "n"}, 3])"));
        QTest::newRow("a place of the wrong shape") << QVariant(QStringLiteral(R"([{"id": "a", "name": "n", "lat": "x"}])"));
    }

    void unusableCopyKeepsTheListAndRecordsTheError()
    {
        QFETCH(QVariant, copy);
        DestinationProvider store;
        // One place with id "fast" becomes the list that must survive the failure.
        CoreTest::await(store.search(args(QStringLiteral("fast"))));
        const QList<Destination> before = store.destinations();
        // The "none" row stores nothing; init() has already removed any copy.
        if (copy.isValid())
            storeCopy(copy, QStringLiteral("2025-03-05T09:30:00.000"));
        m_peer.close();
        CoreTest::await(store.search(args()));
        // With no usable copy, the list stays as it was and the store is not offline; instead an
        // error is recorded.
        QCOMPARE(store.destinations(), before);
        QVERIFY(!store.isOffline());
        QVERIFY(store.hasError());
        // The error reads as the cannot-reach text in each language.
        QCOMPARE(store.errorText(QStringLiteral("fr")), AppStrings(QStringLiteral("fr")).cannotReachServer());
        QCOMPARE(store.errorText(QStringLiteral("en")), AppStrings(QStringLiteral("en")).cannotReachServer());
        // The next search clears the error.
        QVERIFY(m_peer.listen());
        // The next successful search clears the error.
        CoreTest::await(store.search(args()));
        QVERIFY(!store.hasError());
    }

    void malformedAnswersFallBackToTheCopy_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("results missing") << RawHttpServer::json(200, R"({"items": []})");
        QTest::newRow("results not a list") << RawHttpServer::json(200, R"({"results": {}})");
        QTest::newRow("a place without a name") << RawHttpServer::json(200, R"({"results": [{"id": "x"}]})");
        QTest::newRow("not JSON") << RawHttpServer::answer(200, "text/html", "<html></html>");
        // A 422 refusal is also served from the copy, like the malformed answers.
        QTest::newRow("a refusal") << RawHttpServer::json(422, R"({"detail": "max_price invalide"})");
    }

    void malformedAnswersFallBackToTheCopy()
    {
        QFETCH(QByteArray, answer);
        DestinationProvider store;
        fill(store);
        // Set after fill, so the copy from the good catalogue already exists.
        answerWith(answer);
        CoreTest::await(store.search(args(QStringLiteral("bar"))));
        QVERIFY(store.isOffline());
        QVERIFY(!store.hasError());
        // The query "bar" is applied to the copy, giving a and c as in the offline filter rows.
        QCOMPARE(idsOf(store.destinations()), (QStringList{"a", "c"}));
        // The copy itself is untouched.
        QCOMPARE(storedCopy(), catalogueCopy);

        // Without a copy the same answers become an error instead.
        removeCopy();
        CoreTest::await(store.search(args(QStringLiteral("bar"))));
        QVERIFY(store.hasError());
        QVERIFY(!store.errorText(QStringLiteral("en")).isEmpty());
    }

    void theLastSearchStartedWins()
    {
        DestinationProvider store;
        // Not awaited yet: the slow search (600 ms) starts first, then the fast one.
        QCoro::Task<> older = store.search(args(QStringLiteral("slow")));
        QCoro::Task<> newer = store.search(args(QStringLiteral("fast")));
        // The store is loading while both are in flight.
        QVERIFY(store.loading());
        CoreTest::await(std::move(newer));
        QVERIFY(!store.loading());
        QCOMPARE(idsOf(store.destinations()), QStringList{"fast"});

        PropertySignals changes(&store);
        CoreTest::await(std::move(older));
        // The older search's late answer emits no change at all and leaves both the list and q as
        // the newer search set them.
        QVERIFY(changes.names().isEmpty());
        QCOMPARE(idsOf(store.destinations()), QStringList{"fast"});
        QCOMPARE(store.q(), QStringLiteral("fast"));
    }

    void loadingLastsUntilTheLastSearchEnds()
    {
        DestinationProvider store;
        QCoro::Task<> older = store.search(args(QStringLiteral("fast")));
        QCoro::Task<> newer = store.search(args(QStringLiteral("slow")));
        CoreTest::await(std::move(older));
        // Loading stays on while the newer search is pending; the older one's result was dropped,
        // so the list is still empty.
        QVERIFY(store.loading());
        QVERIFY(store.destinations().isEmpty());
        CoreTest::await(std::move(newer));
        QVERIFY(!store.loading());
        QCOMPARE(idsOf(store.destinations()), QStringList{"slow"});
    }

    void anOlderFailureIsDroppedToo()
    {
        DestinationProvider store;
        fill(store);
        QCoro::Task<> older = store.search(args(QStringLiteral("slow-fail")));
        QCoro::Task<> newer = store.search(args(QStringLiteral("fast")));
        CoreTest::await(std::move(newer));
        CoreTest::await(std::move(older));
        // The older failure, which arrives last, records no error and turns nothing offline.
        QVERIFY(!store.hasError());
        QVERIFY(!store.isOffline());
        QCOMPARE(idsOf(store.destinations()), QStringList{"fast"});
    }

    void visibleDestinationsKeepThePlacesOpenNow()
    {
        DestinationProvider store;
        fill(store);
        // The clock is injected, so open-now is judged at 3:00 on a fixed day.
        store.setClock([] { return QDateTime(QDate(2025, 3, 8), QTime(3, 0)); });
        QCOMPARE(idsOf(store.visibleDestinations()), (QStringList{"a", "b", "c"}));
        QVERIFY(!store.filtersActive());

        PropertySignals changes(&store);
        store.setOpenNowOnly(true);
        // filtersActive and openNowOnly each change once.
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"filtersActive", 1}, {"openNowOnly", 1}}));
        QVERIFY(store.filtersActive());
        // "Le soir" is closed at 3:00; an empty best time and "24h" are open.
        QCOMPARE(idsOf(store.visibleDestinations()), (QStringList{"b", "c"}));
        // The filter acts only on the visible list; the full list keeps its three places.
        QCOMPARE(store.destinations().size(), 3);

        store.setClock([] { return QDateTime(QDate(2025, 3, 8), QTime(20, 0)); });
        // At 20:00 every place counts as open again.
        QCOMPARE(idsOf(store.visibleDestinations()), (QStringList{"a", "b", "c"}));
    }

    void qmlReadsThePlaces()
    {
        DestinationProvider store;
        fill(store);
        store.setOpenNowOnly(true);
        store.setClock([] { return QDateTime(QDate(2025, 3, 8), QTime(3, 0)); });
        QQmlEngine engine;
        // The QML module is served from this resource path.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Kolavia
            QtObject {
                required property DestinationProvider store
                property var first: store.destinations.at(0)
                property var market: store.visibleDestinations.at(0)
                property string name: first.name
                property int price: first.avgPriceFcfa
                property var founded: first.foundedYear
                property bool noMapLink: market.mapsUrl === undefined && market.foundedYear === undefined
                property string imageUrl: first.imageUrl
                property int visible: store.visibleDestinations.count
                property bool open: market.isLikelyOpenNow()
                property var minPrice: store.minPrice
            })",
                          QUrl());
        // The unique_ptr deletes the created object at the end of the slot.
        const std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"store", QVariant::fromValue(&store)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("name").toString(), QStringLiteral("Café \"Le Bar\""));
        QCOMPARE(object->property("price").toInt(), 2500);
        QCOMPARE(object->property("founded").toInt(), 1952);
        QVERIFY(object->property("noMapLink").toBool());
        // A relative image path is resolved against the peer's base URL.
        QCOMPARE(object->property("imageUrl").toString(), m_peer.baseUrl() + QStringLiteral("/media/a.jpg"));
        // Two places stay visible under open-now at 3:00.
        QCOMPARE(object->property("visible").toInt(), 2);
        QVERIFY(object->property("open").toBool());
        // minPrice is undefined when no bound was set.
        QVERIFY(!object->property("minPrice").isValid());
    }

    void recommendationsAskForTenAndKeepTheirReasons()
    {
        DestinationProvider store;
        CoreTest::await(store.loadRecommendationsAsync());
        // Exactly ten are asked for.
        QCOMPARE(lastTarget(), QByteArray("/recommendations?limit=10"));
        QCOMPARE(store.recommendations().size(), 1);
        QCOMPARE(store.recommendations().first().reasons, QStringList{"Populaire"});
        QVERIFY(!store.loadingRecommendations());
    }

    void failedRecommendationsShareTheSearchError()
    {
        DestinationProvider store;
        CoreTest::await(store.loadRecommendationsAsync());
        answerWith(RawHttpServer::json(500, R"({"detail": "Panne"})"));
        CoreTest::await(store.loadRecommendationsAsync());
        // A failed reload keeps the earlier recommendations.
        QCOMPARE(store.recommendations().size(), 1);
        // The error text is the answer's own detail, shared with the search error.
        QCOMPARE(store.errorText(QStringLiteral("fr")), QStringLiteral("Panne"));
    }

    void fetchByIdKeepsTheIdOnePathSegment()
    {
        DestinationProvider store;
        // The peer answers this path with a 404, so the result is empty.
        QVERIFY(!CoreTest::await(store.fetchById(QStringLiteral("../favorites?x=1#y"))));
        // '/', '?', '=' and '#' are percent-encoded, so the id stays one path segment; ".." stays
        // as it is.
        QCOMPARE(lastTarget(), QByteArray("/destinations/..%2Ffavorites%3Fx%3D1%23y"));
        const std::optional<Destination> place = CoreTest::await(store.fetchById(QStringLiteral("a")));
        QVERIFY(place);
        QCOMPARE(place->name, QStringLiteral("Café"));
        // fetchById does not touch the search list.
        QVERIFY(store.destinations().isEmpty());
    }

    void fetchByIdTurnsEveryFailureIntoNone_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("not found") << RawHttpServer::json(404, R"({"detail": "Lieu introuvable"})");
        QTest::newRow("a list") << RawHttpServer::json(200, R"([{"id": "a", "name": "n"}])");
        QTest::newRow("wrong shape") << RawHttpServer::json(200, R"({"id": 1, "name": "n"})");
        // A text body of "a" is not a place either.
        QTest::newRow("text") << RawHttpServer::answer(200, "text/plain", "a");
    }

    void fetchByIdTurnsEveryFailureIntoNone()
    {
        QFETCH(QByteArray, answer);
        answerWith(answer);
        DestinationProvider store;
        QVERIFY(!CoreTest::await(store.fetchById(QStringLiteral("a"))));
    }

    void favoritesLoadInOrderWithoutRepeats()
    {
        FavoritesProvider favorites;
        PropertySignals changes(&favorites);
        CoreTest::await(favorites.loadAsync());
        // ["b", "a", "b"] gives b, a: the first occurrence keeps its place and the repeat is
        // dropped.
        QCOMPARE(favorites.ids(), (QStringList{"b", "a"}));
        QCOMPARE(favorites.count(), 2);
        QVERIFY(favorites.isFavorite(QStringLiteral("a")));
        // ids and count change once each, even with the repeated id.
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 1}, {"count", 1}}));
    }

    void favoritesAnswerArrivingAfterSignOutIsDropped()
    {
        m_peer.setResponder([this](const RawHttpServer::Request& request) {
            RawHttpServer::Reply late = reply(request);
            // Every answer is held back 300 ms, leaving time to clear the store first.
            late.delay = std::chrono::milliseconds(300);
            return late;
        });
        FavoritesProvider favorites;
        QCoro::Task<> loading = favorites.loadAsync();
        // Waits until the request has reached the peer, so clear() falls during the load.
        QTRY_COMPARE(m_peer.requestCount(), 1);
        favorites.clear();
        CoreTest::await(std::move(loading));
        // The answer that arrives after clear() is dropped.
        QCOMPARE(favorites.count(), 0);
    }

    // A load that fails keeps what the store holds (a refused token ends the session elsewhere); an
    // answer without the list is read as no favourites.
    void favoritesLoadFailuresKeepTheSet_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kept");
        // A refused load keeps the two favourites loaded first.
        QTest::newRow("refused") << RawHttpServer::json(401, R"({"detail": "Not authenticated"})") << 2;
        QTest::newRow("ids not strings") << RawHttpServer::json(200, R"({"destination_ids": [1, 2]})") << 2;
        // An answer without the list empties the set.
        QTest::newRow("missing ids") << RawHttpServer::json(200, R"({})") << 0;
    }

    void favoritesLoadFailuresKeepTheSet()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, kept);
        FavoritesProvider favorites;
        CoreTest::await(favorites.loadAsync());
        QCOMPARE(favorites.count(), 2);
        answerWith(answer);
        CoreTest::await(favorites.loadAsync());
        QCOMPARE(favorites.count(), kept);
    }

    void favoritesScreenSkipsPlacesThatAreGone()
    {
        m_favorites = R"({"destination_ids": ["a", "gone", "b"]})";
        DestinationProvider destinations;
        fill(destinations);
        FavoritesProvider favorites;
        CoreTest::await(favorites.loadAsync());
        // The count includes "gone", a place the peer answers with a 404.
        QCOMPARE(favorites.count(), 3);

        FavoritesScreenState screen;
        QVERIFY(screen.loading());
        screen.setDestinations(&destinations);
        screen.setFavorites(&favorites);
        // Only the requests made by the screen are counted from here.
        m_peer.clearRequests();
        CoreTest::await(screen.loadAsync());
        QVERIFY(!screen.loading());
        // "gone" is left out and the order of the favourites is kept.
        QCOMPARE(idsOf(screen.items()), (QStringList{"a", "b"}));
        // Places the catalogue holds are not asked for again.
        QCOMPARE(m_peer.requestCount(), 1);
        // The one request is for "gone"; a and b come from the catalogue the store already holds.
        QCOMPARE(lastTarget(), QByteArray("/destinations/gone"));
        // Restores the member for the slots that run after this one.
        m_favorites = R"({"destination_ids": ["b", "a", "b"]})";
    }

    void filtersSheetStartsFromTheStore_data()
    {
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        // Amounts are written with a space between thousands.
        QTest::newRow("bounds 2000 to 10000") << true << 2000.0 << 10000.0 << QStringLiteral("2 000 FCFA")
                                              << QStringLiteral("10 000 FCFA");
        // With no bounds the slider spans 0 to 50000, and the top end reads "50 000+".
        QTest::newRow("no bounds") << false << 0.0 << 50000.0 << QStringLiteral("0 FCFA") << QStringLiteral("50 000+ FCFA");
    }

    void filtersSheetStartsFromTheStore()
    {
        QFETCH(bool, bounded);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        DestinationProvider store;
        store.setUserLocation(3.86, 11.52);
        // A 2.5 km radius around the position, with or without price bounds.
        CoreTest::await(store.search(bounded ? args({}, {}, 2000, 10000, 2.5) : args({}, {}, {}, {}, 2.5)));
        store.setOpenNowOnly(true);

        SearchFiltersState sheet;
        sheet.setDestinations(&store);
        sheet.init();
        QCOMPARE(sheet.priceStart(), start);
        QCOMPARE(sheet.priceEnd(), end);
        QCOMPARE(sheet.priceStartText(), startText);
        QCOMPARE(sheet.priceEndText(), endText);
        QCOMPARE(sheet.maxKm(), std::optional<double>(2.5));
        // The sheet starts with the distance switch off while keeping the store's 2.5 km radius.
        QVERIFY(!sheet.distanceEnabled());
        QVERIFY(sheet.openNow());   // the switch shows the filter the list is under
        QCOMPARE(sheet.distanceText(), QStringLiteral("2.5 km"));
    }

    void filtersSheetApplyWithTheDistanceOff()
    {
        DestinationProvider store;
        store.setUserLocation(3.86, 11.52);
        CoreTest::await(store.search(args({}, {}, {}, {}, 2.5)));
        SearchFiltersState sheet;
        sheet.setDestinations(&store);
        sheet.init();
        sheet.setOpenNow(true);
        QSignalSpy done(&sheet, &SearchFiltersState::done);
        m_peer.clearRequests();
        sheet.apply();
        // done is emitted during apply(), before the search finishes.
        QCOMPARE(done.count(), 1);
        QVERIFY(store.openNowOnly());
        QTRY_VERIFY(!store.loading());
        QCOMPARE(m_peer.requestCount(), 1);
        // Both bounds go out even at the ends of the slider.
        QCOMPARE(lastTarget(), QByteArray("/destinations?min_price=0&max_price=50000"));
        // With the distance off, the store drops its radius.
        QVERIFY(!store.maxDistanceKm());
        // Sending both bounds still counts as an active filter.
        QVERIFY(store.filtersActive());
    }

    void filtersSheetApplyWithAPosition()
    {
        DestinationProvider store;
        store.setUserLocation(3.0, 10.0);
        CoreTest::await(store.search(args({}, {}, {}, {}, 2.5)));
        SearchFiltersState sheet;
        sheet.setDestinations(&store);
        // The position source is injected, so enabling the distance filter gets a position at
        // once.
        sheet.setPositionSource([]() -> QCoro::Task<std::optional<QGeoCoordinate>> {
            co_return QGeoCoordinate(3.86, 11.52);
        });
        sheet.init();
        // 1999.6 goes out as 2000, and 60000 is held to the 50000 top, read as "50 000+".
        sheet.setPriceStart(1999.6);
        sheet.setPriceEnd(60000);
        CoreTest::await(sheet.enableDistanceFilterAsync());
        QVERIFY(sheet.distanceEnabled());
        QVERIFY(!sheet.locating());
        // Turning the distance filter on starts at 5.0 km.
        QCOMPARE(sheet.maxKm(), std::optional<double>(5.0));
        QCOMPARE(sheet.distanceText(), QStringLiteral("5.0 km"));
        sheet.setMaxKm(0.5);
        // Below one kilometre the distance reads in metres: 0.5 km gives "500 m".
        QCOMPARE(sheet.distanceText(), QStringLiteral("500 m"));
        QCOMPARE(sheet.priceEndText(), QStringLiteral("50 000+ FCFA"));
        sheet.apply();
        QTRY_VERIFY(!store.loading());
        // The position from the source (3.86, 11.52), not the store's earlier 3.0, 10.0, goes into
        // the request.
        QCOMPARE(lastTarget(),
                 QByteArray("/destinations?min_price=2000&max_price=50000&user_lat=3.86&user_lng=11.52&max_distance_km=0.5"));
    }

    void filtersSheetWithoutAPosition()
    {
        DestinationProvider store;
        SearchFiltersState sheet;
        sheet.setDestinations(&store);
        sheet.init();
        QSignalSpy unavailable(&sheet, &SearchFiltersState::positionUnavailable);
        // This machine has no position source: the real LocationService answers none.
        CoreTest::await(sheet.enableDistanceFilterAsync());
        // With no position, positionUnavailable is emitted once and the switch stays off.
        QCOMPARE(unavailable.count(), 1);
        QVERIFY(!sheet.distanceEnabled());
        QVERIFY(!sheet.locating());
        QVERIFY(!sheet.maxKm());
    }

    void filtersSheetReset()
    {
        DestinationProvider store;
        store.setUserLocation(3.86, 11.52);
        CoreTest::await(store.search(args({}, {}, 100, 200, 2.5)));
        store.setOpenNowOnly(true);
        SearchFiltersState sheet;
        sheet.setDestinations(&store);
        sheet.init();
        sheet.setOpenNow(true);
        QSignalSpy done(&sheet, &SearchFiltersState::done);
        m_peer.clearRequests();
        sheet.reset();
        // done is emitted during reset(), and the sheet returns to 0 to 50000 with open-now off.
        QCOMPARE(done.count(), 1);
        QCOMPARE(sheet.priceStart(), 0.0);
        QCOMPARE(sheet.priceEnd(), 50000.0);
        QVERIFY(!sheet.openNow());
        QVERIFY(!store.openNowOnly());
        QTRY_VERIFY(!store.loading());
        // The search, then the same catalogue in English for the two-language offline copy.
        QTRY_COMPARE(m_peer.requestCount(), 2);
        QCOMPARE(m_peer.requests().first().target(), QByteArray("/destinations"));
        QCOMPARE(lastTarget(), QByteArray("/destinations"));
        // The second request asks for English through Accept-Language.
        QCOMPARE(m_peer.lastHeader("Accept-Language"), QByteArray("en"));
        // Every bound and the radius are cleared in the store.
        QVERIFY(!store.minPrice() && !store.maxPrice() && !store.maxDistanceKm());
        QVERIFY(!store.filtersActive());
    }
};

// A full application object, since qmlReadsThePlaces creates a QML engine.
QTEST_MAIN(TestCataloguePeer)
#include "tst_catalogue_peer.moc"
