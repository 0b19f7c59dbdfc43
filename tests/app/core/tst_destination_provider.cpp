// The catalogue store against the real kolavia-server and its seed catalogue of Yaoundé: what each
// argument shape finds, the offline copy of the real catalogue, the fallback with the server stopped,
// recommendations and look-ups.
#include "CoreTest.h"
#include "CatalogueFixture.h"

#include "TestServer.h"
#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationCache.h"
#include "providers/DestinationProvider.h"
#include "services/LocationService.h"

#include <QSignalSpy>
#include <QHash>
#include <QSettings>
#include <QTest>

using CatalogueFixture::idsOf;
using CatalogueFixture::removeCopy;

namespace {

// Only q is set; every other field keeps its default. A q set to an empty string is not the same
// as an unset q: the default SearchArgs keeps the store's earlier text (see
// textIsKeptAndCategoryDropped), while text(QString()) asks for the unfiltered catalogue.
SearchArgs text(const QString& q)
{
    SearchArgs args;
    args.q = q;
    return args;
}

// q is set to empty on purpose, so a category search drops any earlier text instead of keeping it
// the way an unset q would.
SearchArgs category(const QString& key)
{
    SearchArgs args;
    args.q = QString();
    args.category = key;
    return args;
}

// Sets both bounds. prices(0, 0) is used offline to ask for free places only.
SearchArgs prices(int min, int max)
{
    SearchArgs args;
    args.minPrice = min;
    args.maxPrice = max;
    return args;
}

// Sets only the distance. The store needs setUserLocation first, because the radius is measured
// around the user.
SearchArgs radius(double km)
{
    SearchArgs args;
    args.maxDistanceKm = km;
    return args;
}

// Empties the text and raises both reset flags, so price and distance bounds left by earlier
// searches stop applying.
SearchArgs resetAll()
{
    SearchArgs args;
    args.q = QString();
    args.resetPriceFilter = true;
    args.resetDistanceFilter = true;
    return args;
}

// Turns the UTF-8 literals into QStrings. Fields not passed, such as coordinates and images, stay
// at their defaults.
Destination place(const char* id, const char* name, const char* quartier, const char* description,
                  const QStringList& tags, const char* category, int priceFcfa)
{
    Destination place;
    place.id = QString::fromUtf8(id);
    place.name = QString::fromUtf8(name);
    place.quartier = QString::fromUtf8(quartier);
    place.description = QString::fromUtf8(description);
    place.tags = tags;
    place.category = QString::fromUtf8(category);
    place.avgPriceFcfa = priceFcfa;
    return place;
}

// A copy small enough that what each search must find can be written down by hand.
QList<Destination> knownCopy()
{
    // The words are chosen for the search rules: the tag "BAR" is in capitals, "Cœur" and
    // "Yaoundé" carry accents, one place has no tags, and "d'art" holds punctuation. The market
    // costs 0 and the two museums cost 1000 and 2000, which the price case at the end depends on.
    return {place("musee-art-negre", "Musée d'Art Nègre", "Mvolyé", "Masques et statues", {"culture"}, "museum", 1000),
            place("marche-mokolo", "Marché Mokolo", "Mokolo", "Le plus grand marché de la ville", {"shopping"}, "market", 0),
            place("chez-wou", "Chez Wou", "Bastos", "Grillades et ambiance", {"BAR", "Nuit"}, "restaurant", 5000),
            place("coeur-galerie", "Cœur de Yaoundé", "Centre", "Galerie d'art contemporain", {}, "museum", 2000)};
}

}   // namespace

// One server serves the whole class. Several tests stop it, so init brings it back and deletes the
// offline copy before each test.
class TestDestinationProvider : public QObject
{
    Q_OBJECT

    TestServer m_server;
    QList<Destination> m_catalogue;   // the whole seed, as an unfiltered search gives it

private Q_SLOTS:
    void initTestCase()
    {
        // The server starts clean once; on failure its error text is shown.
        QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText()));
        // The registered interest "culture" is the one recommendationsCarryTheirReasons expects to
        // find among the recommendation reasons.
        AuthProvider auth;
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Nadia Ekambi"), CoreTest::uniqueEmail("nadia"),
                                                 QStringLiteral("secret pass"), {QStringLiteral("culture")})));
        DestinationProvider store;
        // The unfiltered search gives the reference list. Later tests compare offline results
        // against its order and contents.
        CoreTest::await(store.search(text(QString())));
        m_catalogue = store.destinations();
        // With at least 80 places, a filtered result can be checked to be strictly smaller than
        // the whole catalogue.
        QVERIFY(m_catalogue.size() >= 80);
    }

    void init()
    {
        // keepRunning restarts the server if a previous test stopped it. removeCopy then ensures
        // no offline copy is left over from an earlier test.
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
        removeCopy();
    }

    // A category search also clears the text (category() sets q to empty), so every place returned
    // must carry that key. The offline copy was removed in init and is still absent afterwards, so
    // a category-only search does not write one.
    void categoryAloneFindsOnlyThatCategory()
    {
        DestinationProvider store;
        CoreTest::await(store.search(category(QStringLiteral("museum"))));
        QVERIFY(!store.destinations().isEmpty());
        for (const Destination& place : store.destinations())
            QCOMPARE(place.category, QStringLiteral("museum"));
        QVERIFY(!DestinationCache::read());
    }

    void textIsKeptAndCategoryDropped()
    {
        DestinationProvider store;
        CoreTest::await(store.search(text(QStringLiteral("musee"))));
        const QStringList byText = idsOf(store.destinations());
        QVERIFY(!byText.isEmpty());
        SearchArgs withCategory = text(QStringLiteral("musee"));
        withCategory.category = QStringLiteral("museum");
        CoreTest::await(store.search(withCategory));
        // Adding the category on top of the same text can only narrow the result.
        QVERIFY(store.destinations().size() <= byText.size());

        // An empty SearchArgs keeps the last text ("musee") but not the category, so the result
        // must equal the text-only search id for id.
        CoreTest::await(store.search(SearchArgs{}));
        QCOMPARE(store.q(), QStringLiteral("musee"));
        QVERIFY(!store.category());
        QCOMPARE(idsOf(store.destinations()), byText);
    }

    void fullPriceRangeStillExcludesDearPlaces()
    {
        DestinationProvider store;
        // Even a range that looks complete counts as a filter: places dearer than 50000 are left
        // out, filtersActive is true, and no offline copy is written.
        CoreTest::await(store.search(prices(0, 50000)));
        QVERIFY(!store.hasError());
        QVERIFY(store.destinations().size() < m_catalogue.size());
        for (const Destination& place : store.destinations())
            QVERIFY(place.avgPriceFcfa <= 50000);
        QVERIFY(store.filtersActive());
        QVERIFY(!DestinationCache::read());
    }

    void radiusAroundTheUserReplacesTheCopy()
    {
        DestinationProvider store;
        // With the user placed in Yaoundé, every result must lie within 2.5 km by haversine
        // distance; the 1e-6 allows for rounding. This search, unlike the category and price ones,
        // writes an offline copy holding exactly its results in both languages.
        store.setUserLocation(3.86, 11.52);
        CoreTest::await(store.search(radius(2.5)));
        QVERIFY(!store.hasError());
        QVERIFY(!store.destinations().isEmpty());
        QVERIFY(store.destinations().size() < m_catalogue.size());
        for (const Destination& place : store.destinations())
            QVERIFY(LocationService::haversineKm(3.86, 11.52, place.lat, place.lng) <= 2.5 + 1e-6);
        const auto copy = DestinationCache::read();
        QVERIFY(copy);
        QCOMPARE(idsOf(copy->french), idsOf(store.destinations()));
        QCOMPARE(idsOf(copy->english), idsOf(store.destinations()));
    }

    void offlineCopyOfTheRealCatalogueReadsBack()
    {
        DestinationProvider store;
        // An unfiltered search writes the copy. The French list must equal the catalogue in full,
        // the English list must hold the same ids, and a date must be stored with them.
        CoreTest::await(store.search(text(QString())));
        const auto copy = DestinationCache::read();
        QVERIFY(copy);
        QCOMPARE(copy->french, m_catalogue);
        QCOMPARE(idsOf(copy->english), idsOf(m_catalogue));
        QVERIFY(DestinationCache::readDate());
    }

    // The copy holds both languages: offline, a place is found by its words in either and shown in the
    // language of the interface. A copy written by an earlier version (one array) is read until the next
    // copy replaces it.
    void offlineCopyHoldsBothLanguages()
    {
        // An old single-array copy of three places is planted under the V1 key. The next search
        // must remove that key and write the two-language copy in its place.
        QSettings().setValue(QLatin1String(AppConstants::offlineCacheV1Key), DestinationCache::encode(m_catalogue.mid(0, 3)));
        DestinationProvider store;
        CoreTest::await(store.search(text(QString())));
        QVERIFY(!QSettings().contains(QLatin1String(AppConstants::offlineCacheV1Key)));
        const auto copy = DestinationCache::read();
        QVERIFY(copy);
        const Destination french = copy->french.first();
        const Destination english = copy->english.first();
        QCOMPARE(english.id, french.id);
        // The English and French records share an id but differ in their texts, which shows both
        // languages are really stored.
        QVERIFY(english.description != french.description);
        QVERIFY(english.bestTime != french.bestTime);
        // From here on the server is stopped, so searches must be answered from the copy.
        m_server.stop();

        // "market" is in the English texts only; the places found are shown in French.
        CoreTest::await(store.search(text(QStringLiteral("market"))));
        QVERIFY(store.isOffline());
        const QStringList found = idsOf(store.destinations());
        // Both ids come from the seed catalogue. The failure message lists what was found.
        QVERIFY2(found.contains(QStringLiteral("marche-mokolo")) && found.contains(QStringLiteral("djeuga-palace")),
                 qPrintable(found.join(QLatin1Char(' '))));
        // Each place found is looked up by id in the French list and must carry the French
        // description, even though the match came from English words.
        for (const Destination& place : store.destinations()) {
            const auto same = std::find_if(copy->french.cbegin(), copy->french.cend(),
                                           [&](const Destination& kept) { return kept.id == place.id; });
            QVERIFY(same != copy->french.cend());
            QCOMPARE(place.description, same->description);
        }
    }

    void offlineFallbackWithTheServerStopped()
    {
        DestinationProvider store;
        // The online result for "BAR" is the reference. It must be non-empty and narrower than the
        // catalogue to be a useful check.
        CoreTest::await(store.search(text(QStringLiteral("BAR"))));
        const QStringList bars = idsOf(store.destinations());
        QVERIFY(!bars.isEmpty() && bars.size() < m_catalogue.size());
        // An unfiltered search writes the offline copy before the server is stopped.
        CoreTest::await(store.search(text(QString())));
        m_server.stop();

        // Offline, the same text must give the same ids. isOffline and a copy date must be set,
        // with no error.
        CoreTest::await(store.search(text(QStringLiteral("BAR"))));
        QVERIFY(store.isOffline());
        QVERIFY(!store.hasError());
        QVERIFY(store.offlineCacheDate());
        QCOMPARE(idsOf(store.destinations()), bars);

        CoreTest::await(store.search(category(QStringLiteral("health"))));
        QVERIFY(!store.destinations().isEmpty());
        for (const Destination& place : store.destinations())
            QCOMPARE(place.category, QStringLiteral("health"));

        // prices(0, 0) offline keeps only places whose average price is exactly 0.
        CoreTest::await(store.search(prices(0, 0)));
        QVERIFY(!store.destinations().isEmpty());
        for (const Destination& place : store.destinations())
            QCOMPARE(place.avgPriceFcfa, 0);

        // The radius is not applied offline.
        store.setUserLocation(3.86, 11.52);
        // resetAll first clears the zero price bound. Without it, a whole-catalogue result could
        // not show that the 0.1 km radius was ignored.
        CoreTest::await(store.search(resetAll()));
        SearchArgs nearby = radius(0.1);
        nearby.q = QString();
        CoreTest::await(store.search(nearby));
        QCOMPARE(store.destinations(), m_catalogue);
        QVERIFY(store.isOffline());
    }

    // Offline, a text finds what the server finds (every word a fragment, without case or accents), in
    // the order of the copy.
    void offlineTextSearchFindsWhatTheServerFinds()
    {
        // The queries cover a word fragment ("usee"), capitals with an accent, punctuation, two
        // words that must both match ("ba na"), two words from different places ("musee mokolo"),
        // and a word that matches nothing.
        const QStringList queries{QStringLiteral("musee"), QStringLiteral("usee"), QStringLiteral("MUSÉE"),
                                  QStringLiteral("Yaoundé"), QStringLiteral("marche mokolo"),
                                  QStringLiteral("Mokolo, marché"), QStringLiteral("d'art"), QStringLiteral("na"),
                                  QStringLiteral("ba na"), QStringLiteral("musee mokolo"), QStringLiteral("xyz")};
        DestinationProvider store;
        QHash<QString, QStringList> online;
        for (const QString& query : queries) {
            CoreTest::await(store.search(text(query)));
            QVERIFY(!store.hasError());
            online.insert(query, idsOf(store.destinations()));
        }
        // These two checks keep the comparison meaningful: a fragment does find places online, and
        // two words from different places find none.
        QVERIFY(!online.value(QStringLiteral("usee")).isEmpty());
        QVERIFY(online.value(QStringLiteral("musee mokolo")).isEmpty());
        // An unfiltered search writes the copy that the offline searches will use.
        CoreTest::await(store.search(text(QString())));
        m_server.stop();

        for (const QString& query : queries) {
            CoreTest::await(store.search(text(query)));
            QVERIFY(store.isOffline());
            QStringList expected;
            // The online ids are put back into the catalogue's order, because offline results
            // follow the copy and not the server's ranking.
            for (const Destination& place : m_catalogue) {
                if (online.value(query).contains(place.id))
                    expected.append(place.id);
            }
            QCOMPARE(idsOf(store.destinations()), expected);
        }
    }

    // Every word a fragment of the name, district, description or a tag (not necessarily the same one),
    // without case or accents, punctuation a word break; in the order of the copy.
    void offlineSearchOfAKnownCopy()
    {
        // The same small list is written as both the French and the English copy with the current
        // date. The server is then stopped, so the store can only use this copy.
        QVERIFY(DestinationCache::write({knownCopy(), knownCopy()}, QDateTime::currentDateTime()));
        m_server.stop();
        const struct
        {
            const char* query;
            QStringList ids;
        } cases[] = {
            {"musee", {"musee-art-negre"}},
            {"MUSÉE", {"musee-art-negre"}},
            {"usee", {"musee-art-negre"}},
            {"bar", {"chez-wou"}},
            {"mokolo marche", {"marche-mokolo"}},
            {"Mokolo, marché", {"marche-mokolo"}},
            {"art", {"musee-art-negre", "coeur-galerie"}},
            {"d'art", {"musee-art-negre", "coeur-galerie"}},
            {"bastos nuit", {"chez-wou"}},
            {"coeur", {"coeur-galerie"}},
            {"yaounde", {"coeur-galerie"}},
            {"musee mokolo", {}},
            {"xyz", {}},
            {"", {"musee-art-negre", "marche-mokolo", "chez-wou", "coeur-galerie"}},
        };
        // In the cases, "bastos nuit" matches a district and a tag of one place. "art" matches the
        // first museum's name and the second one's description "d'art". "yaounde" and "coeur" must
        // match the accented name. An empty text returns the whole copy in order.
        DestinationProvider store;
        for (const auto& each : cases) {
            CoreTest::await(store.search(text(QString::fromUtf8(each.query))));
            QVERIFY2(store.isOffline(), each.query);
            QVERIFY2(idsOf(store.destinations()) == each.ids,
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(each.query), idsOf(store.destinations()).join(' '))));
        }

        // Text, category and price combine offline. "art" finds both museums, but the 1500 ceiling
        // excludes the one at 2000.
        SearchArgs artMuseums = text(QStringLiteral("art"));
        artMuseums.category = QStringLiteral("museum");
        artMuseums.maxPrice = 1500;
        CoreTest::await(store.search(artMuseums));
        QCOMPARE(idsOf(store.destinations()), QStringList{"musee-art-negre"});
    }

    void noCopyAndNoServerKeepsTheList()
    {
        DestinationProvider store;
        // The museums are found online. The offline copy was removed in init, and this category
        // search does not write one.
        CoreTest::await(store.search(category(QStringLiteral("museum"))));
        const QList<Destination> museums = store.destinations();
        m_server.stop();
        // With no server and no copy, the search fails. It reports an error, is neither offline
        // nor loading, and the previous list stays as it was.
        CoreTest::await(store.search(text(QString())));
        QVERIFY(store.hasError());
        QVERIFY(!store.isOffline());
        QVERIFY(!store.loading());
        QCOMPARE(store.destinations(), museums);
        QCOMPARE(store.errorText(QStringLiteral("fr")), AppStrings(QStringLiteral("fr")).cannotReachServer());
    }

    void recommendationsCarryTheirReasons()
    {
        DestinationProvider store;
        // There are at most 10 recommendations, each with at least one reason. At least one reason
        // must come from the "culture" interest registered in initTestCase.
        CoreTest::await(store.loadRecommendationsAsync());
        QVERIFY(!store.hasError());
        QVERIFY(!store.loadingRecommendations());
        QVERIFY(!store.recommendations().isEmpty());
        QVERIFY(store.recommendations().size() <= 10);
        for (const Destination& place : store.recommendations())
            QVERIFY2(!place.reasons.isEmpty(), qPrintable(place.id));
        bool followsInterest = false;
        for (const Destination& place : store.recommendations())
            followsInterest = followsInterest || place.reasons.contains(QStringLiteral("Correspond à votre intérêt : Culture"));
        QVERIFY(followsInterest);
    }

    // The store holds every place it was given, not only the current search's: a lookup by id finds a
    // recommended place while explore is narrowed to museums, and a place fetched by id stays.
    void byIdFindsEveryPlaceTheStoreWasGiven()
    {
        DestinationProvider store;
        CoreTest::await(store.search(category(QStringLiteral("museum"))));
        CoreTest::await(store.loadRecommendationsAsync());
        // The loop keeps the last recommended place that is not among the museums. The check that
        // follows needs at least one such place.
        std::optional<Destination> onlyRecommended;
        for (const Destination& place : store.recommendations()) {
            if (!store.destinations().contains(place))
                onlyRecommended = place;
        }
        QVERIFY(onlyRecommended);
        const std::optional<Destination> held = store.byId(onlyRecommended->id);
        QVERIFY(held);
        QCOMPARE(held->name, onlyRecommended->name);
        // The held record carries no reasons, so byId returns the stored place, not the
        // recommendation entry.
        QVERIFY(held->reasons.isEmpty());

        // clear() forgets every held place, so the same id is no longer found.
        store.clear();
        QVERIFY(!store.byId(onlyRecommended->id));
        // fetchById stores the fetched place, so byId then returns it. It does not add the place
        // to destinations. An unknown id gives an empty optional.
        const std::optional<Destination> fetched = CoreTest::await(store.fetchById(onlyRecommended->id));
        QVERIFY(fetched);
        QCOMPARE(fetched->name, onlyRecommended->name);
        QCOMPARE(store.byId(onlyRecommended->id), fetched);
        QVERIFY(store.destinations().isEmpty());
        QVERIFY(!CoreTest::await(store.fetchById(QStringLiteral("no-such-place"))));
    }

    // One copy per id: a changed record given to the store replaces the held one, tells placeChanged for
    // that id only, and reaches the rows of the lists that show it; an equal record tells nothing.
    void aChangedCopyReplacesTheHeldOneEverywhere()
    {
        DestinationProvider store;
        CoreTest::await(store.search(SearchArgs()));
        QVERIFY(store.destinations().size() >= 2);
        Destination changed = store.destinations().at(1);
        QSignalSpy told(&store, &DestinationProvider::placeChanged);
        // Keeping a record equal to the held one emits no placeChanged.
        store.keep({store.destinations().first()});
        QCOMPARE(told.size(), 0);

        // Adding one image makes the record differ. Keeping it emits exactly one placeChanged
        // carrying that id, and both byId and place() then return the new record.
        changed.images.append(QStringLiteral("/media/added.webp"));
        store.keep({changed});
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), changed.id);
        QCOMPARE(store.byId(changed.id), std::optional(changed));
        QCOMPARE(store.place(changed.id).value<Destination>(), changed);
        // place() returns an invalid QVariant for an id the store does not hold.
        QVERIFY(!store.place(QStringLiteral("no-such-place")).isValid());
    }
};

// QTEST_GUILESS_MAIN provides a QCoreApplication event loop, which CoreTest::await and the network
// requests run on.
QTEST_GUILESS_MAIN(TestDestinationProvider)
#include "tst_destination_provider.moc"
