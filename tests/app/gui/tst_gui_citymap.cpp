// The city map on the real server with its seed catalogue: markers for every place, crowded ones grouped
// into counts, category chips that narrow them on the map only (the explore tab keeps its own chips and
// places), a marker opening its place, in both languages and themes at phone and desktop widths. The
// street style cannot be reached here: the map says so in one line over its plain ground.

#include "SignedInTestCase.h"
#include "providers/DestinationProvider.h"
#include "screens/ExploreMapState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

class CityMapTest : public SignedInTestCase
{
    Q_OBJECT

public:
    CityMapTest() : SignedInTestCase(QStringLiteral("Lydie Owona")) {}

private Q_SLOTS:
    void chipsNarrowTheMapOnly_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("400") << QSize(400, 800);
        QTest::newRow("1280") << QSize(1280, 900);
    }

    void chipsNarrowTheMapOnly()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        DestinationProvider* store = exploreStore();
        QVERIFY(store);
        const QList<Destination> places = store->destinations();
        QVERIFY(!places.isEmpty());

        QVERIFY(m_gui.click(QStringLiteral("mapButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreMapScreen")));
        // The street style cannot be reached here: the map draws its markers on the plain ground.
        QCOMPARE(m_gui.textOf(QStringLiteral("titleBarTitle")), QStringLiteral("Carte de Yaoundé"));
        QCOMPARE(m_gui.textOf(QStringLiteral("mapCategoryChip_all")), QStringLiteral("Tout"));
        QVERIFY(chipSelected("all"));
        QQuickItem* chips = m_gui.find(QStringLiteral("mapCategoryChips"));
        QVERIFY(chips);
        QCOMPARE(chips->height(), 44.0);
        QCOMPARE(chips->property("count").toInt(), 19);
        QQuickItem* view = m_gui.find(QStringLiteral("map3DView"));
        QVERIFY(view);
        QCOMPARE(view->property("initialTilt").toBool(), false);
        QCOMPARE(stopsOf(view).size(), places.size());
        QVERIFY(!m_gui.find(QStringLiteral("exploreMapEmpty")));
        m_gui.waitForPagesToSettle();
        QVERIFY(m_gui.waitForMapsDrawn());
        QVERIFY(view->property("clustered").toBool());
        QCOMPARE(m_gui.textOf(QStringLiteral("mapOfflineText")), QStringLiteral("Fond de carte indisponible hors ligne"));
        QVERIFY(lightGround(m_gui.pixelAt(view, QPointF(4, 4))));
        // On a phone the catalogue's places crowd: some group into counts, and every place is either
        // alone with its label or counted.
        QVERIFY(groupsAccountFor(int(places.size()), size.width() < 760));
        m_gui.screenshot(QStringLiteral("citymap-%1-fr-light").arg(size.width()));

        QCOMPARE(m_gui.textOf(QStringLiteral("mapCategoryChip_market")), QStringLiteral("Marchés"));
        QVERIFY(m_gui.click(QStringLiteral("mapCategoryChip_market")));
        QTRY_VERIFY(chipSelected("market"));
        QVERIFY(!chipSelected("all"));
        const QVariantList markets = stopsOf(view);
        QVERIFY(!markets.isEmpty());
        QVERIFY(markets.size() < places.size());
        for (const QVariant& stop : markets)
            QCOMPARE(stop.toMap().value(QStringLiteral("color")).toString(), QStringLiteral("#F57C00"));
        QVERIFY(m_gui.waitForMapsDrawn(30000));
        m_gui.screenshot(QStringLiteral("citymap-markets-%1-fr-light").arg(size.width()));

        // The explore tab's category and list are as they were.
        QVERIFY(!store->category());
        QVERIFY(!store->loading());
        QCOMPARE(store->destinations(), places);
        QVERIFY(m_gui.click(QStringLiteral("titleBarBack")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("exploreMapScreen")));
        QQuickItem* exploreAll = m_gui.waitFor(QStringLiteral("categoryChip_all"));
        QVERIFY(exploreAll);
        QVERIFY(exploreAll->property("selected").toBool());

        // The category is the screen's own: it is gone when the map opens again.
        QVERIFY(m_gui.click(QStringLiteral("mapButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreMapScreen")));
        QTRY_VERIFY(chipSelected("all"));
    }

    // The map shows the catalogue's list: narrowed by the explore tab's search, it says by what, and
    // "Tout afficher" runs the search without it.
    void narrowingLineNamesTheSearch_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("english");
        QTest::newRow("400 fr light") << QSize(400, 800) << false;
        QTest::newRow("1280 en dark") << QSize(1280, 900) << true;
    }

    void narrowingLineNamesTheSearch()
    {
        QFETCH(QSize, size);
        QFETCH(bool, english);
        if (english) {
            GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("dark"));
            GuiHarness::setPreference(QStringLiteral("language_code"), QStringLiteral("en"));
        }
        QVERIFY(m_gui.openHome(size, !english));
        DestinationProvider* store = exploreStore();
        QVERIFY(store);
        const qsizetype everything = store->destinations().size();
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("musee")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QTRY_VERIFY(!store->loading() && store->q() == QStringLiteral("musee"));
        QVERIFY(m_gui.click(QStringLiteral("categoryChip_museum")));
        QTRY_VERIFY(!store->loading() && store->category() == QStringLiteral("museum"));

        QVERIFY(m_gui.click(QStringLiteral("mapButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreMapScreen")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("mapNarrowingText")),
                     english ? QStringLiteral("Filtered by: “musee” · Museums")
                             : QStringLiteral("Filtré par : « musee » · Musées"));
        QCOMPARE(m_gui.textOf(QStringLiteral("mapShowAll")), english ? QStringLiteral("Show all") : QStringLiteral("Tout afficher"));
        QQuickItem* view = m_gui.find(QStringLiteral("map3DView"));
        QVERIFY(view);
        QVERIFY(stopsOf(view).size() < everything);
        m_gui.waitForPagesToSettle();
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(QStringLiteral("citymap-narrowed-%1-%2").arg(size.width()).arg(english ? "en-dark" : "fr-light"));

        QVERIFY(m_gui.click(QStringLiteral("mapShowAll")));
        QTRY_COMPARE(stopsOf(view).size(), everything);
        QVERIFY(!m_gui.find(QStringLiteral("mapNarrowing")));
        QCOMPARE(store->q(), QString());
        QVERIFY(!store->category());

        // Back on the explore tab, the box and the chips show what the list now answers.
        QVERIFY(m_gui.click(QStringLiteral("titleBarBack")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("exploreMapScreen")));
        QTRY_COMPARE(m_gui.find(QStringLiteral("searchField"))->property("text").toString(), QString());
        QVERIFY(m_gui.find(QStringLiteral("categoryChip_all"))->property("selected").toBool());
    }

    void markerOpensItsPlace()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.click(QStringLiteral("mapButton")));
        QQuickItem* screen = m_gui.waitFor(QStringLiteral("exploreMapScreen"));
        QVERIFY(screen);
        QVERIFY(m_gui.click(QStringLiteral("mapCategoryChip_museum")));
        QTRY_VERIFY(chipSelected("museum"));
        auto* state = screen->findChild<ExploreMapState*>();
        QVERIFY(state);
        QVERIFY(state->stops().size() >= 2);
        const Destination second = state->placeAt(1);
        QCOMPARE(second.category, QStringLiteral("museum"));
        const int depth = m_gui.stackDepth();

        QQuickItem* view = m_gui.find(QStringLiteral("map3DView"));
        QVERIFY(view);
        QVERIFY(QMetaObject::invokeMethod(view, "stopTapped", Q_ARG(int, 1)));
        QQuickItem* detail = m_gui.waitFor(QStringLiteral("destinationDetailScreen"));
        QVERIFY(detail);
        QCOMPARE(detail->property("destination").value<Destination>().id, second.id);
        QCOMPARE(m_gui.stackDepth(), depth + 1);
    }

    void englishAndDark()
    {
        GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        GuiHarness::setPreference(QStringLiteral("language_code"), QStringLiteral("en"));
        QVERIFY(m_gui.openHome({1280, 900}, false));
        QVERIFY(m_gui.click(QStringLiteral("mapButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreMapScreen")));
        QCOMPARE(m_gui.textOf(QStringLiteral("titleBarTitle")), QStringLiteral("Yaoundé map"));
        QCOMPARE(m_gui.textOf(QStringLiteral("mapCategoryChip_all")), QStringLiteral("All"));
        QCOMPARE(m_gui.textOf(QStringLiteral("mapCategoryChip_market")), QStringLiteral("Markets"));
        m_gui.waitForPagesToSettle();
        QVERIFY(m_gui.waitForMapsDrawn());
        QCOMPARE(m_gui.textOf(QStringLiteral("mapOfflineText")), QStringLiteral("Base map unavailable offline"));
        QQuickItem* view = m_gui.find(QStringLiteral("map3DView"));
        QVERIFY(view);
        // The plain ground follows the dark theme.
        const QColor ground = m_gui.pixelAt(view, QPointF(4, 4));
        QVERIFY2(std::max({ground.red(), ground.green(), ground.blue()}) < 60, qPrintable(ground.name()));
        m_gui.screenshot(QStringLiteral("citymap-1280-en-dark"));
    }

    void emptyCatalogueSaysSo()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        DestinationProvider* store = exploreStore();
        QVERIFY(store);
        // A text nothing matches leaves the catalogue empty with no search running.
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("zzqxw")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QTRY_VERIFY(store->destinations().isEmpty() && !store->loading());
        QVERIFY(m_gui.click(QStringLiteral("mapButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreMapScreen")));
        // An empty catalogue is searched again on opening, with the text it keeps.
        QTRY_VERIFY(!store->loading());
        QCOMPARE(store->q(), QStringLiteral("zzqxw"));
        QCOMPARE(m_gui.textOf(QStringLiteral("exploreMapEmpty")), QStringLiteral("Aucun lieu trouvé."));
        QVERIFY(m_gui.find(QStringLiteral("mapCategoryChips")));
        QVERIFY(!m_gui.find(QStringLiteral("map3DView")));
        QVERIFY(!m_gui.find(QStringLiteral("exploreMapLoading")));
        m_gui.waitForPagesToSettle();
        m_gui.screenshot(QStringLiteral("citymap-empty-400-fr-light"));
    }

private:
    DestinationProvider* exploreStore() const
    {
        QQuickItem* tab = m_gui.find(QStringLiteral("exploreTab"));
        return tab ? qobject_cast<DestinationProvider*>(tab->property("store").value<QObject*>()) : nullptr;
    }

    bool chipSelected(const char* key) const
    {
        QQuickItem* chip = m_gui.find(QStringLiteral("mapCategoryChip_") + QLatin1String(key));
        return chip && chip->property("selected").toBool();
    }

    static bool lightGround(const QColor& seen)
    {
        return std::min({seen.red(), seen.green(), seen.blue()}) > 200;
    }

    // Waits until the map page stands still with every one of `places` either shown alone (its label
    // visible) or inside a count, and with at least one count when `grouped`.
    bool groupsAccountFor(int places, bool grouped) const
    {
        QQuickItem* page = m_gui.find(QStringLiteral("mapPage"));
        QJsonObject seen;
        const bool done = QTest::qWaitFor([&] {
            seen = GuiHarness::askPage(page, QStringLiteral(R"(JSON.stringify({
                settled: map.loaded() && !map.isMoving(),
                counts: clusterCounts.map(marker => Number(marker.getElement().textContent)),
                shown: labels.filter(marker => marker.getElement().style.display !== 'none').length}))")).toObject();
            int placed = seen[QStringLiteral("shown")].toInt();
            const QJsonArray counts = seen[QStringLiteral("counts")].toArray();
            for (const QJsonValue& count : counts)
                placed += count.toInt();
            return seen[QStringLiteral("settled")].toBool() && placed == places && (!grouped || !counts.isEmpty());
        }, 30000);
        if (!done)
            qWarning("the map shows %s for %d places", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData(), places);
        return done;
    }

    static QVariantList stopsOf(QQuickItem* view)
    {
        return view->property("stops").toList();
    }
};

QTEST_MAIN(CityMapTest)
#include "tst_gui_citymap.moc"
