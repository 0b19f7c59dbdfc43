// Discovery on the real server with its seed catalogue: the distance filter of the filters sheet with
// and without a device position (an NMEA log stands in for the GPS), and pull-to-refresh on the explore
// list and grid, the recommendations and the favourites. Each test starts signed in to a new account.

#include "SignedInTestCase.h"
#include "providers/DestinationProvider.h"
#include "services/LocationService.h"

#include <QColor>
#include <QImage>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Each value a property takes, in order, even those no frame ever showed; a repeated value counts once.
class PropertyRecorder : public QObject
{
    Q_OBJECT

public:
    // The first value is read before the notify signal is connected, so values() is never empty
    // and record() can always call constLast(). If the property has no notify signal,
    // connectNotifySignal returns false and only this first value is kept.
    PropertyRecorder(QObject* target, const char* name) : m_property(target, QString::fromLatin1(name))
    {
        m_values.append(m_property.read());
        m_property.connectNotifySignal(this, SLOT(record()));
    }

    // Only consecutive repeats collapse. A property that goes false, true, false keeps all three
    // entries, which is how a load cycle is told apart from no load at all.
    const QVariantList& values() const { return m_values; }

private Q_SLOTS:
    // Runs on every notify emission. A signal that fires without a real change adds nothing.
    void record()
    {
        const QVariant value = m_property.read();
        if (value != m_values.constLast())
            m_values.append(value);
    }

private:
    // Bound to one property of one object for the recorder's whole life; the target must outlive
    // the recorder.
    QQmlProperty m_property;
    // In the order seen, starting with the value at construction.
    QVariantList m_values;
};

class DiscoveryTest : public SignedInTestCase
{
    Q_OBJECT

public:
    DiscoveryTest() : SignedInTestCase(QStringLiteral("Jean Ndzana")) {}

private Q_SLOTS:
    // The variable is cleared before the base class's setup runs, so the change is in place for
    // whatever that setup starts.
    void initTestCase()
    {
        // QtTest marks its processes so that Qt Positioning hides the plugins that reach real devices;
        // the NMEA reader is wanted here, on a log file.
        qunsetenv("QT_QTESTLIB_RUNNING");
        SignedInTestCase::initTestCase();
    }

    // The NMEA source is cleared after each test. Otherwise a test that sets none would inherit
    // the log, or the missing path, of the previous one.
    void cleanup()
    {
        SignedInTestCase::cleanup();
        qunsetenv(kNmeaSource);
    }

    // 400 falls below the 760 layout switch and 1280 above it, as layoutSwitchesAt760 checks, so
    // the sheet is tried in both layouts.
    void distanceFilterWithAPosition_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    // Opens the sheet with a position fix from the log, applies the 5 km radius, then checks the
    // store's places against the same distance formula the test uses.
    void distanceFilterWithAPosition()
    {
        QFETCH(int, width);
        const QString log = QFINDTESTDATA("../core/data/yaounde-centre.nmea");
        // QFINDTESTDATA gives an empty string when the log cannot be found.
        QVERIFY(!log.isEmpty());
        // Set before openHome so that the window opened there has the log as its position source.
        qputenv(kNmeaSource, QFile::encodeName(log));
        QVERIFY(m_gui.openHome({width, 800}));
        // Taken before any filter, as the baseline that the filtered list must shrink from.
        const QList<Destination> unfiltered = store()->destinations();
        // Guard on the seed data: if no place lay beyond the radius, the filter could pass without
        // removing anything.
        QVERIFY(std::any_of(unfiltered.cbegin(), unfiltered.cend(), [](const Destination& place) {
            return distanceFromFix(place) > kRadiusKm;
        }));

        QQuickItem* button = openFiltersSheet();
        QVERIFY(button);
        // Recorded before the click so the short-lived "Localisation..." label is caught even if
        // no frame ever drew it.
        PropertyRecorder texts(button, "text");
        QVERIFY(m_gui.click(button));
        QQuickItem* radius = m_gui.waitFor(QStringLiteral("distanceText"));
        QVERIFY(radius);
        // "5.0" matches kRadiusKm. The radius text only appears once a position has arrived.
        QCOMPARE(radius->property("text").toString(), QStringLiteral("Dans un rayon de 5.0 km"));
        QVERIFY(texts.values().contains(QStringLiteral("Localisation...")));
        // With a position, the distance button gives way to the slider.
        QVERIFY(!m_gui.find(QStringLiteral("distanceButton")));
        QVERIFY(m_gui.find(QStringLiteral("distanceSlider")));
        m_gui.screenshot(QStringLiteral("filters-radius-%1-fr-light").arg(width));

        QVERIFY(m_gui.click(QStringLiteral("filtersApply")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("filtersTitle")));
        // Applying starts a reload; the store is only checked once it has finished.
        QTRY_VERIFY(!store()->loading());
        QCOMPARE(store()->maxDistanceKm(), std::optional<double>(kRadiusKm));
        QVERIFY(!store()->hasError());
        const QList<Destination> near = store()->visibleDestinations();
        QVERIFY(!near.isEmpty());
        // Strictly fewer places than before, and none empty: the filter removed some but not all.
        QVERIFY(near.size() < unfiltered.size());
        // Each remaining place is checked against the same haversine distance from the fix. A
        // failure names the place's id.
        for (const Destination& place : near)
            QVERIFY2(distanceFromFix(place) <= kRadiusKm, qPrintable(place.id));
        // The card type depends on the layout: destinationCard in the narrow list, desktopDestCard
        // in the wide one.
        QTRY_VERIFY(m_gui.find(QStringLiteral("destinationCard")) || m_gui.find(QStringLiteral("desktopDestCard")));
        QCOMPARE(m_gui.find(QStringLiteral("filtersButton"))->property("active").toBool(), true);
    }

    // Uses a path that cannot be opened, so no fix ever arrives and the sheet must show its
    // failure state instead of the slider.
    void distanceFilterWithoutAPosition()
    {
        qputenv(kNmeaSource, "/nonexistent/kolavia/trip.nmea");
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* button = openFiltersSheet();
        QVERIFY(button);
        QVERIFY(m_gui.click(button));

        // The failure only shows after the position request gives up, hence the long 20 s wait.
        QQuickItem* message = m_gui.waitFor(QStringLiteral("positionUnavailableMessage"), 20000);
        QVERIFY(message);
        QCOMPARE(m_gui.textOf(QStringLiteral("positionUnavailableText")),
                 QStringLiteral("Position indisponible - vérifiez que la localisation est activée."));
        // Inside the sheet, in the failure red: what the window shows beside its text.
        QVERIFY(m_gui.waitForRest(message));
        // The pixel 4 px in from the left edge, at half height, is sampled after the message has
        // come to rest, so the colour is not caught mid-animation.
        QCOMPARE(m_gui.pixelAt(message, QPointF(4, message->height() / 2)), QColor(0xB3, 0x26, 0x1E));
        QCOMPARE(m_gui.textOf(QStringLiteral("distanceButton")), QStringLiteral("Filtrer par distance depuis moi"));
        // Without a position, the button stays enabled and neither the radius text nor the slider
        // is created.
        QVERIFY(m_gui.find(QStringLiteral("distanceButton"))->isEnabled());
        QVERIFY(!m_gui.find(QStringLiteral("distanceText")));
        QVERIFY(!m_gui.find(QStringLiteral("distanceSlider")));
        m_gui.screenshot(QStringLiteral("filters-no-position-400-fr-light"));
    }

    // Each row pairs a width with the view shown at that width: the list below 760 and the grid
    // above it.
    void pullOnExploreKeepsTheTextAndDropsTheCategory_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("view");
        QTest::newRow("list") << 400 << QStringLiteral("placeList");
        QTest::newRow("grid") << 1280 << QStringLiteral("placeGrid");
    }

    // A pull must reload with the search text still applied but the category cleared.
    void pullOnExploreKeepsTheTextAndDropsTheCategory()
    {
        QFETCH(int, width);
        QFETCH(QString, view);
        QVERIFY(m_gui.openHome({width, 800}));
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("yaounde")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        // Both conditions are awaited together, so the count read next belongs to the "yaounde"
        // search and not to an earlier load.
        QTRY_VERIFY(!store()->loading() && store()->q() == QStringLiteral("yaounde"));
        const qsizetype withText = store()->destinations().size();
        QVERIFY(m_gui.click(QStringLiteral("categoryChip_attraction")));
        QTRY_VERIFY(!store()->loading() && store()->category() == QStringLiteral("attraction"));
        const qsizetype withCategory = store()->destinations().size();
        // The category must narrow the text results without emptying them; otherwise dropping it
        // could not be seen in the count.
        QVERIFY(withCategory > 0 && withCategory < withText);
        QCOMPARE(m_gui.find(QStringLiteral("categoryChip_all"))->property("selected").toBool(), false);

        QQuickItem* places = m_gui.waitFor(view);
        QVERIFY(places);
        // pullDown reports whether the indicator was armed and lay below the top of the view
        // before release.
        QVERIFY(pullDown(places, QStringLiteral("explore-pull-%1-fr-light").arg(width)));

        // Clearing the category sends a new load; it is awaited before comparing against the
        // text-only count.
        QTRY_VERIFY(!store()->loading() && !store()->category());
        QCOMPARE(store()->q(), QStringLiteral("yaounde"));
        // Same size as the text-only result, so the reload used the search text and no category.
        QCOMPARE(store()->destinations().size(), withText);
        QTRY_VERIFY(m_gui.find(QStringLiteral("categoryChip_all")));
        QCOMPARE(m_gui.find(QStringLiteral("categoryChip_all"))->property("selected").toBool(), true);
        QCOMPARE(m_gui.find(QStringLiteral("categoryChip_attraction"))->property("selected").toBool(), false);
        QCOMPARE(m_gui.find(QStringLiteral("searchField"))->property("text").toString(), QStringLiteral("yaounde"));
    }

    // A short pull scrolls back and asks for nothing.
    void pullShortOfTheThresholdDoesNothing()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* list = m_gui.find(QStringLiteral("placeList"));
        QVERIFY(list);
        // Recorded before the drag. Any request would show up as a true entry, even if it finished
        // within one frame.
        PropertyRecorder loading(store(), "loading");
        const QPointF start = list->mapToScene(QPointF(list->width() / 2, 60));
        m_gui.drag(start, start + QPointF(0, 60));
        // The drag ends in a flick-back, so the check waits until the list stops moving and then
        // one more frame for any late request.
        QTRY_VERIFY(!list->property("moving").toBool());
        m_gui.waitForFrame();
        // A single false entry means loading never changed.
        QCOMPARE(loading.values(), QVariantList{false});
    }

    // Each row pairs a width with the view shown at that width: the list below 760 and the grid
    // above it.
    void pullOnRecommendationsReloadsThem_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("view");
        QTest::newRow("list") << 400 << QStringLiteral("recommendationList");
        QTest::newRow("grid") << 1280 << QStringLiteral("recommendationGrid");
    }

    void pullOnRecommendationsReloadsThem()
    {
        QFETCH(int, width);
        QFETCH(QString, view);
        QVERIFY(m_gui.openHome({width, 800}));
        QVERIFY(m_gui.openTab(QStringLiteral("forYou")));
        QQuickItem* recommendations = m_gui.waitFor(view);
        QVERIFY(recommendations);
        // The pull is only tried once the first load has filled the recommendations.
        QTRY_VERIFY(!store()->recommendations().isEmpty());
        m_gui.waitForPagesToSettle();

        QVERIFY(store());
        // Recorded only after the first load, so its starting value is false.
        PropertyRecorder loading(store(), "loadingRecommendations");
        QVERIFY(pullDown(recommendations, QStringLiteral("foryou-pull-%1-fr-light").arg(width)));
        // Exactly one reload cycle: a second request would add two more entries. QTRY_COMPARE
        // polls until the list matches or the wait runs out.
        QTRY_COMPARE(loading.values(), (QVariantList{false, true, false}));
        QVERIFY(!store()->hasError());
        QVERIFY(m_gui.waitFor(view));
    }

    // The screen lists the favourites of the store again: a heart untapped here takes its card away.
    void pullOnFavoritesReloadsThem()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* list = m_gui.find(QStringLiteral("placeList"));
        QStringList names;
        // The first two explore cards are favourited, and their names kept, so the favourites
        // screen starts with two.
        for (int row = 0; row < 2; ++row) {
            QQuickItem* card = cardAt(list, row);
            QVERIFY(card);
            names.append(m_gui.find(QStringLiteral("destinationName"), card)->property("text").toString());
            QQuickItem* heart = m_gui.find(QStringLiteral("favoriteButton"), card);
            // Each heart starts unfilled, since every test uses a new account.
            QCOMPARE(heart->property("iconName").toString(), QStringLiteral("favorite_border"));
            QVERIFY(m_gui.click(heart));
        }

        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QVERIFY(m_gui.waitFor(QStringLiteral("drawer_favorites")));
        QVERIFY(m_gui.click(QStringLiteral("drawer_favorites")));
        QQuickItem* favorites = m_gui.waitFor(QStringLiteral("favoritesList"));
        QVERIFY(favorites);
        QCOMPARE(favorites->property("count").toInt(), 2);
        m_gui.waitForPagesToSettle();
        // The drawer must be fully gone before tapping inside the list under it.
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("appDrawer")));

        QVERIFY(m_gui.click(QStringLiteral("favoriteButton"), cardAt(favorites, 0)));
        // Untapping does not remove the card at once; the count only drops after the pull reloads.
        QCOMPARE(favorites->property("count").toInt(), 2);
        QVERIFY(pullDown(favorites, QStringLiteral("favorites-pull-400-fr-light")));

        // The list is looked up again after the reload instead of reusing the earlier pointer.
        favorites = m_gui.waitFor(QStringLiteral("favoritesList"));
        QVERIFY(favorites);
        QTRY_COMPARE(favorites->property("count").toInt(), 1);
        // The first card was untapped, so the one left carries the second name recorded above.
        QCOMPARE(m_gui.find(QStringLiteral("destinationName"), favorites)->property("text").toString(), names.at(1));
    }

private:
    // Reads the "store" property from the explore tab, or else from the recommendations tab.
    // Returns null when neither tab is on screen or the object is not a DestinationProvider.
    DestinationProvider* store() const
    {
        QQuickItem* tab = m_gui.find(QStringLiteral("exploreTab"));
        if (!tab)
            tab = m_gui.find(QStringLiteral("recommendationsTab"));
        return tab ? qobject_cast<DestinationProvider*>(tab->property("store").value<QObject*>()) : nullptr;
    }

    // Opens the sheet and gives its distance button once the sheet has come to rest.
    QQuickItem* openFiltersSheet()
    {
        if (!m_gui.click(QStringLiteral("filtersButton")))
            return nullptr;
        QQuickItem* apply = m_gui.waitFor(QStringLiteral("filtersApply"));
        if (!apply || !m_gui.waitForRest(apply))
            return nullptr;
        return m_gui.find(QStringLiteral("distanceButton"));
    }

    // Kilometres from the log's fix to the place, computed with the app's own haversine.
    static double distanceFromFix(const Destination& place)
    {
        return LocationService::haversineKm(kFixLat, kFixLng, place.lat, place.lng);
    }

    // The delegate of `row` in a ListView or GridView.
    static QQuickItem* cardAt(QQuickItem* view, int row)
    {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
        return item;
    }

    // Pulls the content down well past the threshold, checks the indicator under the finger and
    // writes a PNG of it, then lets go.
    bool pullDown(QQuickItem* view, const QString& screenshotName)
    {
        // A view lays out new results at the next frame, and a finger on a card that goes then loses its drag.
        m_gui.waitForFrame();
        // The pull starts 60 px below the top of the view, at its horizontal centre.
        const QPointF from = view->mapToScene(QPointF(view->width() / 2, 60));
        // 320 px is well past the refresh threshold; the 60 px drag in
        // pullShortOfTheThresholdDoesNothing stays short of it.
        const QPointF to = from + QPointF(0, 320);
        // 16 steps move the finger about 20 px each, so the view sees a drag rather than a jump.
        m_gui.pressAndMove(from, to, 16);
        // Gives the indicator time to update its armed state before it is read.
        QTest::qWait(50);
        QQuickItem* indicator = m_gui.find(QStringLiteral("pullToRefresh"));
        // Armed alone is not enough: the indicator's top must also lie below the view's top in
        // scene coordinates.
        const bool shown = indicator && indicator->property("armed").toBool()
                           && indicator->mapToScene(QPointF()).y() > view->mapToScene(QPointF()).y();
        // Taken while the finger is still down, so the PNG shows the armed indicator.
        m_gui.screenshot(screenshotName);
        // Releasing is what starts the refresh. The result was decided before this, so it reflects
        // the pull and not the reload.
        m_gui.release(to);
        QTest::qWait(50);
        return shown;
    }

    // Environment variable that carries the NMEA log path to the app.
    static constexpr char kNmeaSource[] = "KOLAVIA_NMEA_SOURCE";
    // The fix of data/yaounde-centre.nmea: 03°52.0020' N, 011°31.0020' E.
    static constexpr double kFixLat = 3.8667;
    static constexpr double kFixLng = 11.5167;
    // Matches the "5.0 km" the sheet shows by default.
    static constexpr double kRadiusKm = 5.0;
};

QTEST_MAIN(DiscoveryTest)
#include "tst_gui_discovery.moc"
