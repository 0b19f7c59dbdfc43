// The city map's rules: marker labels counted in user-perceived characters, marker colours, and the
// markers following the real catalogue (kolavia-server's seed) under a category chosen on the map only.
#include "CoreTest.h"
#include "CatalogueFixture.h"

#include "TestServer.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/CatalogueAnswers.h"
#include "screens/ExploreMapState.h"
#include "screens/StartPointSearch.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a Destination with only id, name, category and position set; the default coordinates
// serve the tests where position plays no part. The literals are read as UTF-8 so accented names
// keep their characters.
Destination place(const char* id, const char* name, const char* category, double lat = 3.86, double lng = 11.52)
{
    Destination place;
    place.id = QString::fromUtf8(id);
    place.name = QString::fromUtf8(name);
    place.category = QString::fromUtf8(category);
    place.lat = lat;
    place.lng = lng;
    return place;
}

// A category-only search: the text is left null and every other SearchArgs field keeps its
// default, so only the category narrows the catalogue.
SearchArgs categorySearch(const QString& key)
{
    SearchArgs args;
    args.q = QString();
    args.category = key;
    return args;
}

// Collects the "label" entry of each stop map in the stops' order, so comparing two lists checks
// order as well as content; a stop without a label gives an empty string.
QStringList labelsOf(const QVariantList& stops)
{
    QStringList labels;
    for (const QVariant& stop : stops)
        labels.append(stop.toMap().value(QStringLiteral("label")).toString());
    return labels;
}

}   // namespace

// One server serves every slot in turn. Slots that stop it restart it through
// CoreTest::keepRunning before they end, so the next slot finds it answering.
class TestExploreMap : public QObject
{
    Q_OBJECT

    TestServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // If the server cannot start clean, the suite stops here with the server's own error text
        // rather than failing later on every search.
        QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText()));
        AuthProvider auth;
        // Registration has to succeed before any test runs; the provider is local, so only the
        // awaited result is kept.
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Paul Biya Nkodo"), CoreTest::uniqueEmail("paul"),
                                                 QStringLiteral("secret pass"), {QStringLiteral("culture")})));
    }

    // Lengths count user-perceived characters, not UTF-16 units. Up to 14 the name is kept whole;
    // from 15 it becomes the first 13 characters plus "…", so the label is again 14. For example,
    // "Abcdefghijklmno" (15) becomes "Abcdefghijklm…".
    void labelIsShortenedBeyondFourteenCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        const QString family = QStringLiteral("👨‍👩‍👧");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("13") << QStringLiteral("Musée Mokolo!") << QStringLiteral("Musée Mokolo!");
        QTest::newRow("14") << QStringLiteral("Abcdefghijklmn") << QStringLiteral("Abcdefghijklmn");
        QTest::newRow("15") << QStringLiteral("Abcdefghijklmno") << QStringLiteral("Abcdefghijklm…");
        // "Château d'Étoudi" has 16 characters, so it keeps 13 ("Château d'Éto") and gains the
        // ellipsis.
        QTest::newRow("precomposed accents") << QStringLiteral("Château d'Étoudi") << QStringLiteral("Château d'Éto…");
        // 14 letters of two code points each (e + combining acute): 28 UTF-16 units, still 14 characters.
        QTest::newRow("combining accents, 14")
            << QStringLiteral("e\u0301").repeated(14) << QStringLiteral("e\u0301").repeated(14);
        // Fifteen accented letters keep thirteen whole letters; a cut by code units would leave a
        // bare combining accent.
        QTest::newRow("combining accents, 15")
            << QStringLiteral("e\u0301").repeated(15) << QStringLiteral("e\u0301").repeated(13) + QStringLiteral("…");
        // B-a-r, space, flag, space, d-u, space, c-o-i-n, space, mug makes 15. The flag's two code
        // points count as one, so the label keeps "Bar 🇨🇲 du coin" and adds "…".
        QTest::newRow("flag and emoji, 15") << QStringLiteral("Bar 🇨🇲 du coin 🍺") << QStringLiteral("Bar 🇨🇲 du coin…");
        // The family emoji, three code points joined by zero-width joiners, counts as one
        // character: 1 + 13 = 14 is kept, and 1 + 14 = 15 drops two x's before the ellipsis.
        QTest::newRow("joined emoji, 14") << family + QStringLiteral("x").repeated(13)
                                           << family + QStringLiteral("x").repeated(13);
        QTest::newRow("joined emoji, 15") << family + QStringLiteral("x").repeated(14)
                                           << family + QStringLiteral("x").repeated(12) + QStringLiteral("…");
    }

    void labelIsShortenedBeyondFourteenCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        // markerLabel is static, so no map state or catalogue is needed.
        QCOMPARE(ExploreMapState::markerLabel(name), label);
    }

    // Categories in the table get their own colour. Any other key, the empty one included, falls
    // back to the theme colour passed in, written as lower-case #rrggbb.
    void colourComesFromTheTableOrTheTheme_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("color");
        QTest::newRow("market") << QStringLiteral("market") << QStringLiteral("#F57C00");
        QTest::newRow("museum") << QStringLiteral("museum") << QStringLiteral("#7B1FA2");
        QTest::newRow("gaming") << QStringLiteral("gaming") << QStringLiteral("#C2185B");
        QTest::newRow("not in the table") << QStringLiteral("volcano") << QStringLiteral("#00695c");
        QTest::newRow("empty key") << QString() << QStringLiteral("#00695c");
    }

    void colourComesFromTheTableOrTheTheme()
    {
        QFETCH(QString, category);
        QFETCH(QString, color);
        // The theme's colour loses its transparency: the map takes opaque colours.
        QCOMPARE(ExploreMapState::markerColor(category, QColor(0, 0x69, 0x5c, 128)), color);
    }

    // stopOf writes the keys "latitude", "longitude", "label" and "color". For a category outside
    // the table, the colour passed in is the one written. "Le volcan qui dort" has 18 characters,
    // so its label is cut to 13 plus "…".
    void stopCarriesPositionLabelAndColour()
    {
        const QVariantMap stop =
            ExploreMapState::stopOf(place("v", "Le volcan qui dort", "volcano", 3.9, 11.4), QColor(QStringLiteral("#123456")));
        QCOMPARE(stop.value(QStringLiteral("latitude")).toDouble(), 3.9);
        QCOMPARE(stop.value(QStringLiteral("longitude")).toDouble(), 11.4);
        QCOMPARE(stop.value(QStringLiteral("label")).toString(), QStringLiteral("Le volcan qui…"));
        QCOMPARE(stop.value(QStringLiteral("color")).toString(), QStringLiteral("#123456"));
    }

    // With no category the list comes back unchanged. A key keeps only its places, in catalogue
    // order. A key with no places gives an empty list, not every place.
    void categoryKeepsOnlyItsPlacesInOrder()
    {
        const QList<Destination> places{place("a", "A", "market"), place("b", "B", "museum"),
                                        place("c", "C", "market"), place("d", "D", "volcano")};
        QCOMPARE(ExploreMapState::placesOf(places, std::nullopt), places);
        QCOMPARE(ExploreMapState::placesOf(places, QStringLiteral("market")), (QList{places[0], places[2]}));
        QCOMPARE(ExploreMapState::placesOf(places, QStringLiteral("volcano")), QList{places[3]});
        QVERIFY(ExploreMapState::placesOf(places, QStringLiteral("hotel")).isEmpty());
    }

    // start searches only when the catalogue is both empty and idle. loading turns true
    // synchronously, and waiting follows it.
    void startSearchesOnlyAnEmptyIdleCatalogue()
    {
        DestinationProvider store;
        ExploreMapState map;
        map.setDestinations(&store);
        map.start();
        QVERIFY(store.loading());
        QVERIFY(map.waiting());
        QVERIFY(map.stops().isEmpty());
        QTRY_VERIFY(!store.loading());
        QVERIFY(!map.waiting());
        QVERIFY(store.destinations().size() >= 80);
        QCOMPARE(map.stops().size(), store.destinations().size());

        // Not empty: no new search.
        map.start();
        // loading is still false right after the second start, so no search was begun on a filled
        // catalogue.
        QVERIFY(!store.loading());

        // Empty with a search running: that search is left alone (a search with no arguments would
        // have dropped its category).
        DestinationProvider busy;
        // The search begins before the map is attached, so start sees an empty catalogue that is
        // already loading.
        busy.search(categorySearch(QStringLiteral("museum")));
        ExploreMapState busyMap;
        busyMap.setDestinations(&busy);
        busyMap.start();
        QTRY_VERIFY(!busy.loading());
        // The category survives only if start did not replace the running search.
        QCOMPARE(busy.category(), std::optional(QStringLiteral("museum")));
    }

    // chooseCategory filters the markers from what the store holds. The store's category, loading
    // state and list must stay untouched, which the two spies check.
    void chosenCategoryStaysOnTheMap()
    {
        DestinationProvider store;
        CoreTest::await(store.search(SearchArgs{}));
        const QList<Destination> all = store.destinations();
        ExploreMapState map;
        map.setDestinations(&store);
        QSignalSpy storeCategory(&store, &DestinationProvider::categoryChanged);
        QSignalSpy storeLoading(&store, &DestinationProvider::loadingChanged);

        map.chooseCategory(QStringLiteral("market"));
        QCOMPARE(map.category(), std::optional(QStringLiteral("market")));
        const QList<Destination> markets = ExploreMapState::placesOf(all, QStringLiteral("market"));
        QVERIFY(!markets.isEmpty());
        QCOMPARE(map.stops().size(), markets.size());
        QCOMPARE(map.placeAt(0), markets.first());
        QCOMPARE(map.placeAt(int(markets.size()) - 1), markets.last());
        // An index one past the end or below zero yields a default Destination instead of failing.
        QCOMPARE(map.placeAt(int(markets.size())), Destination{});
        QCOMPARE(map.placeAt(-1), Destination{});
        for (const QVariant& stop : map.stops())
            QCOMPARE(stop.toMap().value(QStringLiteral("color")).toString(), QStringLiteral("#F57C00"));

        // The catalogue was neither searched again nor narrowed.
        QCOMPARE(storeCategory.count(), 0);
        QCOMPARE(storeLoading.count(), 0);
        QCOMPARE(store.destinations(), all);

        // The chosen chip again, or "All": every place.
        map.chooseCategory(QStringLiteral("market"));
        // Choosing the active category again works as a toggle and clears the choice.
        QVERIFY(!map.category());
        QCOMPARE(map.stops().size(), all.size());
        map.chooseCategory(QStringLiteral("museum"));
        map.chooseCategory(QString());
        QVERIFY(!map.category());
        QCOMPARE(map.stops().size(), all.size());
    }

    // The fixed clock makes the open-now switch hide places, so the marker count can tell the full
    // list from the visible one.
    void markersFollowTheCatalogueNotTheOpenNowFilter()
    {
        DestinationProvider store;
        // 3:00 at night: every place with a recognised time of day counts as closed.
        store.setClock([] { return QDateTime(QDate(2025, 3, 7), QTime(3, 0)); });
        ExploreMapState map;
        map.setDestinations(&store);
        QSignalSpy stopsChanged(&map, &ExploreMapState::stopsChanged);

        // A search started elsewhere shows here when it completes.
        CoreTest::await(store.search(categorySearch(QStringLiteral("museum"))));
        // The map reacts to the store's own completion signal, not to a call from the map.
        QVERIFY(stopsChanged.count() >= 1);
        QCOMPARE(labelsOf(map.stops()).size(), store.destinations().size());
        // The catalogue's museums only, whatever the map's chip says, until a search without category.
        map.chooseCategory(QStringLiteral("market"));
        // The chip narrows only what the store holds, and the store holds museums, so "market"
        // leaves no markers.
        QVERIFY(map.stops().isEmpty());
        map.chooseCategory(QString());
        for (int i = 0; i < map.stops().size(); ++i)
            QCOMPARE(map.placeAt(i).category, QStringLiteral("museum"));

        CoreTest::await(store.search(SearchArgs{}));
        store.setOpenNowOnly(true);
        // Open-now narrows visibleDestinations, yet the markers keep following destinations().
        QVERIFY(store.visibleDestinations().size() < store.destinations().size());
        QCOMPARE(map.stops().size(), store.destinations().size());
        QStringList names;
        for (const Destination& place : store.destinations())
            names.append(ExploreMapState::markerLabel(place.name));
        // Labels are compared in order against markerLabel of each catalogue place, so the stops
        // keep catalogue order.
        QCOMPARE(labelsOf(map.stops()), names);
    }

    // What narrows the catalogue, named in the language; the open-now switch narrows nothing here.
    void narrowingIsSaid_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("maxPrice");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::newRow("text and category") << "musée" << "museum" << 0
                                           << "Filtré par : « musée » · Musées" << "Filtered by: “musée” · Museums";
        QTest::newRow("category") << "" << "market" << 0 << "Filtré par : Marchés" << "Filtered by: Markets";
        QTest::newRow("blank text and price") << "  " << "" << 5000 << "Filtré par : Filtres" << "Filtered by: Filters";
        QTest::newRow("nothing") << "" << "" << 0 << "" << "";
    }

    void narrowingIsSaid()
    {
        QFETCH(QString, q);
        QFETCH(QString, category);
        QFETCH(int, maxPrice);
        QFETCH(QString, french);
        QFETCH(QString, english);
        DestinationProvider store;
        // Open-now is on even in the "nothing" row, which still reads as not narrowed.
        store.setOpenNowOnly(true);
        ExploreMapState map;
        map.setDestinations(&store);
        QSignalSpy narrowed(&map, &ExploreMapState::narrowedChanged);
        SearchArgs args;
        args.q = q;
        // An empty category and a zero price stay unset rather than becoming an empty string or
        // zero.
        if (!category.isEmpty())
            args.category = category;
        if (maxPrice > 0)
            args.maxPrice = maxPrice;
        CoreTest::await(store.search(args));
        QCOMPARE(map.narrowed(), !french.isEmpty());
        // narrowedChanged fires once when narrowing begins and never when it stays off.
        QCOMPARE(narrowed.count(), french.isEmpty() ? 0 : 1);
        QCOMPARE(map.narrowingText(QStringLiteral("fr")), french);
        QCOMPARE(map.narrowingText(QStringLiteral("en")), english);
    }

    // "Tout afficher" runs the search without text, category, prices or radius: every place of the city.
    void showEverythingRunsTheSearchWithoutNarrowing()
    {
        DestinationProvider all;
        CoreTest::await(all.search(SearchArgs{}));
        DestinationProvider store;
        SearchArgs museums;
        museums.q = QStringLiteral("musée");
        museums.category = QStringLiteral("museum");
        museums.maxPrice = 2000;
        CoreTest::await(store.search(museums));
        ExploreMapState map;
        map.setDestinations(&store);
        QVERIFY(map.narrowed());
        QVERIFY(map.stops().size() < all.destinations().size());

        // showEverything only starts the search, so the result is waited for with QTRY.
        map.showEverything();
        QTRY_VERIFY(!store.loading());
        QVERIFY(!map.narrowed());
        // The store's own arguments are reset, not just the map's view.
        QCOMPARE(store.q(), QString());
        QVERIFY(!store.category());
        QVERIFY(!store.maxPrice());
        QCOMPARE(map.stops().size(), all.destinations().size());
        QCOMPARE(map.narrowingText(QStringLiteral("fr")), QString());
    }

    // The directions' start picker searches by its own request: the catalogue's list, text and loading
    // state stay as they were. Without the backend it searches the offline copy.
    void startPointSearchLeavesTheCatalogueAlone()
    {
        DestinationProvider store;
        CoreTest::await(store.search(SearchArgs{}));   // also writes the offline copy
        const QList<Destination> all = store.destinations();
        QSignalSpy storeText(&store, &DestinationProvider::qChanged);
        QSignalSpy storeLoading(&store, &DestinationProvider::loadingChanged);

        StartPointSearch search;
        // Results for "marché" must match "marche", so the text matching ignores accents.
        CoreTest::await(search.searchAsync(QStringLiteral("marché")));
        QVERIFY(!search.places().isEmpty());
        // The list is capped at StartPointSearch::maxResults.
        QVERIFY(search.places().size() <= StartPointSearch::maxResults);
        for (const Destination& place : search.places())
            QVERIFY2(CatalogueAnswers::matchesText(place, QStringLiteral("marche")), qPrintable(place.name));
        // results() exposes, in the same order as places(), maps holding each place's name and
        // latitude.
        const QVariantMap first = search.results().first().toMap();
        QCOMPARE(first.value(QStringLiteral("name")).toString(), search.places().first().name);
        QCOMPARE(first.value(QStringLiteral("latitude")).toDouble(), search.places().first().lat);
        QCOMPARE(storeText.count(), 0);
        QCOMPARE(storeLoading.count(), 0);
        QCOMPARE(store.destinations(), all);

        const QList<Destination> online = search.places();
        // With the server down, the search reads the offline copy written by the store's search
        // above.
        m_server.stop();
        StartPointSearch offline;
        CoreTest::await(offline.searchAsync(QStringLiteral("marché")));
        // The server is restarted before the comparisons, so a failed check still leaves it
        // running for later slots.
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
        QCOMPARE(offline.places().size(), online.size());
        QVERIFY(!offline.loading());
    }

    // Stopping the server and removing the offline copy leaves the search with no source at all.
    void failedSearchLeavesNoMarkersAndNoSpinner()
    {
        m_server.stop();
        // Without this, the offline copy from earlier slots would fill the markers.
        CatalogueFixture::removeCopy();
        DestinationProvider store;
        ExploreMapState map;
        map.setDestinations(&store);
        map.start();
        QVERIFY(map.waiting());
        QTRY_VERIFY(!store.loading());
        QVERIFY(!map.waiting());
        QVERIFY(map.stops().isEmpty());
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
    }
};

// Runs the slots under a QCoreApplication. Its event loop is what QTRY_VERIFY and the awaited
// tasks spin.
QTEST_GUILESS_MAIN(TestExploreMap)
#include "tst_explore_map.moc"
