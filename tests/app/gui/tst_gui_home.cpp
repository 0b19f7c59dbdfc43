// The home shell and the discovery screens on the real server with its seed catalogue: both layouts,
// drawer, side bar, app menu, the floating button, badges, scrolling, explore and recommendations,
// favourites, the filters sheet and the offline banner. Each test starts signed in to a new account.

#include "SignedInTestCase.h"
#include "providers/SettingsProvider.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <algorithm>

class HomeShellTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // At 400 px the shell uses the list, hides the wide-only banner and count, and shows the
    // floating button on Explorer; the button goes away on the "Pour vous" tab.
    void narrowHomeShowsListBottomBarAndDrawer()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.find(QStringLiteral("placeList")));
        QVERIFY(!m_gui.find(QStringLiteral("placeGrid")));
        QVERIFY(!m_gui.find(QStringLiteral("heroBanner")));
        QVERIFY(!m_gui.find(QStringLiteral("placesCount")));
        QCOMPARE(tabTitle(), QStringLiteral("Explorer"));
        QVERIFY(m_gui.find(QStringLiteral("submitPlaceFab")));
        m_gui.screenshot(QStringLiteral("home-explore-400-fr-light"));

        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QQuickItem* drawer = m_gui.waitFor(QStringLiteral("appDrawer"));
        QVERIFY(drawer);
        QVERIFY(m_gui.waitForRest(drawer));
        // Each drawer row is checked in turn; a failure names the missing row.
        for (const char* row : {"drawer_explore", "drawer_profile", "drawer_suggest", "drawer_favorites",
                                "drawer_notifications", "drawer_map"})
            QVERIFY2(m_gui.find(QLatin1String(row)), row);
        m_gui.screenshot(QStringLiteral("home-drawer-400-fr-light"));

        // Choosing a drawer row must close the drawer as well as switch the tab.
        QVERIFY(m_gui.click(QStringLiteral("drawer_forYou")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("appDrawer")));
        QTRY_COMPARE(tabTitle(), QStringLiteral("Pour vous"));
        QVERIFY(!m_gui.find(QStringLiteral("submitPlaceFab")));
    }

    // The two widths either side of the 760 switch.
    void layoutSwitchesAt760_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("759") << 759 << false;
        QTest::newRow("760") << 760 << true;
    }

    // Narrow layout has the bottom bar and floating button; wide layout has the side bar and hero
    // banner. Each pair is checked against the same flag.
    void layoutSwitchesAt760()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(m_gui.openHome({width, 800}));
        QCOMPARE(m_gui.find(QStringLiteral("bottomNavBar")) != nullptr, !wide);
        QCOMPARE(m_gui.find(QStringLiteral("submitPlaceFab")) != nullptr, !wide);
        QCOMPARE(m_gui.find(QStringLiteral("desktopSidebar")) != nullptr, wide);
        QCOMPARE(m_gui.find(QStringLiteral("heroBanner")) != nullptr, wide);

        // A drawer opens as the tap is handled, in both layouts.
        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        // Checked with find, not waitFor, so the drawer must already exist right after the click.
        QVERIFY(m_gui.find(QStringLiteral("appDrawer")));
    }

    // Body widths: 400 and 700 (narrow, full width), 880 and 1180 (wide, minus the 220 side bar).
    void exploreLayoutFollowsBodyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("list") << 400 << 1;
        QTest::newRow("2 columns") << 700 << 2;
        QTest::newRow("3 columns") << 1100 << 3;
        QTest::newRow("3 columns at 1280") << 1280 << 3;
        QTest::newRow("4 columns") << 1400 << 4;
    }

    // Checks the tab's column count. For a grid it also checks that the cell width fits that many
    // times into the grid, and that the laid-out cards stand in that many columns.
    void exploreLayoutFollowsBodyWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(m_gui.openHome({width, 900}));
        QQuickItem* tab = m_gui.find(QStringLiteral("exploreTab"));
        QCOMPARE(tab->property("columns").toInt(), columns);
        if (columns == 1) {
            QVERIFY(m_gui.find(QStringLiteral("placeList")));
        } else {
            QQuickItem* grid = m_gui.find(QStringLiteral("placeGrid"));
            QVERIFY(grid);
            // cellWidth is a fraction of the grid width, so the rounded ratio recovers the column
            // count.
            QCOMPARE(qRound(grid->width() / grid->property("cellWidth").toDouble()), columns);
            // Polled, because tiles are positioned over later frames.
            QTRY_COMPARE(distinctCardColumns(), columns);
        }
        // The count and greeting exist only in the wide layout (see layoutSwitchesAt760).
        if (width >= 760) {
            // -1 from an unreadable seed file fails the next check.
            const int seeded = seedPlaces();
            QVERIFY(seeded > 0);
            QCOMPARE(m_gui.textOf(QStringLiteral("placesCount")),
                     QStringLiteral("%1 lieux trouvés").arg(seeded));
            QCOMPARE(m_gui.textOf(QStringLiteral("heroGreeting")),
                     QStringLiteral("Bonjour, Awa 👋"));
        }
        m_gui.screenshot(QStringLiteral("home-explore-%1-fr-light").arg(width));
    }

    // Preferences are written before the window opens, so it starts in dark mode and English.
    void sideBarSwitchesTabsInBothThemesAndLanguages()
    {
        GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        GuiHarness::setPreference(QStringLiteral("language_code"), QStringLiteral("en"));
        QVERIFY(m_gui.openHome({1280, 800}, false));
        QCOMPARE(tabTitle(), QStringLiteral("Explore"));
        // Only the English suffix is checked here; the number is checked in
        // exploreLayoutFollowsBodyWidth.
        QCOMPARE(m_gui.textOf(QStringLiteral("placesCount")).endsWith(
                     QStringLiteral(" places found")), true);
        m_gui.screenshot(QStringLiteral("home-explore-1280-en-dark"));

        QVERIFY(m_gui.click(QStringLiteral("sidebar_forYou")));
        QTRY_COMPARE(tabTitle(), QStringLiteral("For you"));
        QTRY_VERIFY(m_gui.find(QStringLiteral("desktopDestCard")));
        QCOMPARE(m_gui.textOf(QStringLiteral("recommendationsTitle")),
                 QStringLiteral("Made for you, Awa ✈️"));
        m_gui.screenshot(QStringLiteral("home-foryou-1280-en-dark"));

        QVERIFY(m_gui.click(QStringLiteral("sidebar_profile")));
        QTRY_VERIFY(m_gui.find(QStringLiteral("profileTab")));
        m_gui.screenshot(QStringLiteral("home-profile-1280-en-dark"));
    }

    // Recommendations carry a non-empty reason line on their cards.
    void recommendationsShowTheirReasons()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.openTab(QStringLiteral("forYou")));
        QTRY_VERIFY(m_gui.find(QStringLiteral("destinationReason")));
        QCOMPARE(m_gui.textOf(QStringLiteral("recommendationsTitle")),
                 QStringLiteral("Fait pour vous, Awa ✈️"));
        QVERIFY(!m_gui.textOf(QStringLiteral("destinationReason")).isEmpty());
        m_gui.screenshot(QStringLiteral("home-foryou-400-fr-light"));
    }

    // One menu item switches French to English; the same menu then gives a share text ending in
    // the server's /app/ address and a way into the Chat tab.
    void appMenuSwitchesLanguageAndSharesTheInvitation()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.click(QStringLiteral("appMenuButton")));
        QQuickItem* language = m_gui.waitFor(QStringLiteral("menuLanguage"));
        QVERIFY(language);
        QVERIFY(m_gui.waitForRest(language));
        m_gui.screenshot(QStringLiteral("home-menu-400-fr-light"));
        QCOMPARE(m_gui.textOf(QStringLiteral("menuCalls")), QStringLiteral("Appels"));

        QVERIFY(m_gui.click(QStringLiteral("menuLanguage")));
        // The language item toggles from French, so English is expected.
        QTRY_COMPARE(m_gui.settings()->languageCode(), QStringLiteral("en"));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("menuLanguage")));
        QTRY_COMPARE(tabTitle(), QStringLiteral("Explore"));

        QVERIFY(m_gui.click(QStringLiteral("appMenuButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("menuInvite")));
        QVERIFY(m_gui.click(QStringLiteral("menuInvite")));
        QQuickItem* text = m_gui.waitFor(QStringLiteral("shareText"));
        QVERIFY(text);
        // The invitation is built from the running server's base URL.
        QCOMPARE(text->property("text").toString(),
                 QStringLiteral("Join me on Kolavia Yaoundé to explore the city! ") + m_server.baseUrl()
                     + QStringLiteral("/app/"));
        QVERIFY(m_gui.waitForRest(text));
        m_gui.screenshot(QStringLiteral("home-share-400-en-light"));
        QVERIFY(m_gui.click(QStringLiteral("shareCopy")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("snackBarText")), QStringLiteral("Text copied"));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("shareText")));

        QVERIFY(m_gui.click(QStringLiteral("appMenuButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("menuCalls")));
        QVERIFY(m_gui.click(QStringLiteral("menuCalls")));
        QTRY_COMPARE(tabTitle(), QStringLiteral("Chat"));
    }

    // Scrolling the list up by 200 px collapses the bottom bar holder to 0 and hides the menu
    // button. A 60 px scroll back restores the full 80 px.
    void bottomBarHidesOnScrollDownAndShowsOnScrollUp()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* holder = m_gui.find(QStringLiteral("bottomNavHolder"));
        QQuickItem* list = m_gui.find(QStringLiteral("placeList"));
        const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));

        m_gui.drag(centre, centre - QPointF(0, 200));
        QTRY_COMPARE(holder->height(), 0.0);
        QVERIFY(!m_gui.find(QStringLiteral("appMenuButton")));
        m_gui.screenshot(QStringLiteral("home-scrolled-400-fr-light"));

        m_gui.drag(centre, centre + QPointF(0, 60));
        QTRY_COMPARE(holder->height(), 80.0);
        QVERIFY(m_gui.find(QStringLiteral("appMenuButton")));

        // Choosing a tab shows both again too.
        m_gui.drag(centre, centre - QPointF(0, 200));
        QTRY_COMPARE(holder->height(), 0.0);
        // chooseTab(1) is called directly on the home screen, without a tap, to show that the tab
        // change alone restores the bar.
        QMetaObject::invokeMethod(m_gui.find(QStringLiteral("homeScreen")), "chooseTab", Q_ARG(QVariant, 1));
        QTRY_COMPARE(holder->height(), 80.0);
        QVERIFY(m_gui.find(QStringLiteral("appMenuButton")));
    }

    // Sets the home screen's unread count and reads the chat badge. At 0 there is no label, which
    // becomes an empty string; 1 to 9 show the digit; 10 and more show "9+".
    void badgeShowsNinePlusFromTen()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* home = m_gui.find(QStringLiteral("homeScreen"));
        const QList<std::pair<int, QString>> cases{
            {0, QString()}, {1, QStringLiteral("1")}, {9, QStringLiteral("9")},
            {10, QStringLiteral("9+")}, {12, QStringLiteral("9+")}};
        for (const auto& [count, text] : cases) {
            home->setProperty("unreadMessages", count);
            QQuickItem* label = m_gui.find(QStringLiteral("countBadgeText"), m_gui.find(QStringLiteral("navBadge_chat")));
            QCOMPARE(label ? label->property("text").toString() : QString(), text);
        }
        m_gui.screenshot(QStringLiteral("home-badge-400-fr-light"));
    }

    void menuButtonSnapsToTheNearerSide_data()
    {
        QTest::addColumn<double>("dropX");   // pointer position, relative to the middle of the window
        QTest::addColumn<double>("dropY");   // pointer position, relative to the bottom of the window
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("atBottom");
        QTest::newRow("just right of the middle") << 4.0 << -400.0 << QStringLiteral("right") << false;
        QTest::newRow("just left of the middle") << -4.0 << -400.0 << QStringLiteral("left") << false;
        QTest::newRow("below the bottom") << -100.0 << -3.0 << QStringLiteral("left") << true;
    }

    // The button snaps to the left or right edge by which half of the window it is dropped in. Its
    // height follows the drop point unless it is dropped near the bottom.
    void menuButtonSnapsToTheNearerSide()
    {
        QFETCH(double, dropX);
        QFETCH(double, dropY);
        QFETCH(QString, side);
        QFETCH(bool, atBottom);
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* button = m_gui.find(QStringLiteral("appMenuButton"));
        const double width = m_gui.window()->width();
        const double height = m_gui.window()->height();
        // It starts at the left edge just above the bottom bar.
        QCOMPARE(button->position(), QPointF(24, height - 152));

        // Grabbed 28 px in from its top-left corner, so its top lands 28 px above the pointer.
        // Dropping at height - 400 gives y = height - 428.
        m_gui.drag(button->mapToScene(QPointF(28, 28)), QPointF(width / 2 + dropX, height + dropY));
        // On the right the button sits at width - 80, which is x = 320 at 400 px; on the left it
        // keeps the 24 px margin.
        const double expectedX = side == QStringLiteral("right") ? width - 80 : 24;
        QTRY_COMPARE(button->x(), expectedX);
        // Dropping 3 px above the bottom puts it at height - 80 instead of following the pointer.
        if (atBottom)
            QTRY_COMPARE(button->y(), height - 80);
        else
            QTRY_COMPARE(button->y(), height + dropY - 28);
        // A drag must not open the menu.
        QVERIFY(!m_gui.find(QStringLiteral("menuLanguage")));
        if (atBottom)
            m_gui.screenshot(QStringLiteral("home-menu-button-dropped-400"));
    }

    // Tapping the heart fills it without waiting. The favourites screen then lists that one place,
    // shares it, and shows it empty once reopened after the heart is cleared.
    void heartFillsAtOnceAndFavoritesScreenListsIt()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* card = m_gui.find(QStringLiteral("destinationCard"));
        const QString name = m_gui.find(QStringLiteral("destinationName"), card)->property("text").toString();
        QQuickItem* heart = m_gui.find(QStringLiteral("favoriteButton"), card);
        QCOMPARE(heart->property("iconName").toString(), QStringLiteral("favorite_border"));

        QVERIFY(m_gui.click(heart));
        // Compared at once, with no polling: the icon must change on the tap itself.
        QCOMPARE(heart->property("iconName").toString(), QStringLiteral("favorite"));
        m_gui.screenshot(QStringLiteral("home-favorite-400-fr-light"));

        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QVERIFY(m_gui.waitFor(QStringLiteral("drawer_favorites")));
        QVERIFY(m_gui.click(QStringLiteral("drawer_favorites")));
        QVERIFY(m_gui.waitFor(QStringLiteral("favoritesScreen")));
        QVERIFY(m_gui.waitFor(QStringLiteral("favoritesList")));
        QCOMPARE(m_gui.find(QStringLiteral("favoritesList"))->property("count").toInt(), 1);
        QCOMPARE(m_gui.find(QStringLiteral("destinationName"), m_gui.find(QStringLiteral("favoritesList")))
                     ->property("text").toString(), name);
        m_gui.screenshot(QStringLiteral("favorites-400-fr-light"));

        // Sharing works from a screen above the home screen too.
        QVERIFY(m_gui.click(QStringLiteral("shareButton"), m_gui.find(QStringLiteral("favoritesList"))));
        QQuickItem* shared = m_gui.waitFor(QStringLiteral("shareText"));
        QVERIFY(shared);
        // The French share text starts with the place's name followed by " (".
        QVERIFY(shared->property("text").toString().startsWith(QStringLiteral("Va voir ") + name + QStringLiteral(" (")));
        QVERIFY(m_gui.click(QStringLiteral("shareCopy")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("snackBarText")), QStringLiteral("Texte copié"));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("shareText")));
        QVERIFY(m_gui.find(QStringLiteral("favoritesScreen")));

        // Untapping the heart here changes the icon; the card stays until the next load.
        QQuickItem* listedHeart = m_gui.find(QStringLiteral("favoriteButton"), m_gui.find(QStringLiteral("favoritesList")));
        QVERIFY(m_gui.click(listedHeart));
        QCOMPARE(listedHeart->property("iconName").toString(), QStringLiteral("favorite_border"));
        QCOMPARE(m_gui.find(QStringLiteral("favoritesList"))->property("count").toInt(), 1);

        // Escape closes the favourites screen. Reopening it from the drawer loads again, and the
        // cleared favourite is gone.
        QTest::keyClick(m_gui.window(), Qt::Key_Escape);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("favoritesScreen")));
        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QVERIFY(m_gui.waitFor(QStringLiteral("drawer_favorites")));
        QVERIFY(m_gui.click(QStringLiteral("drawer_favorites")));
        QVERIFY(m_gui.waitFor(QStringLiteral("favoritesEmpty")));
        m_gui.screenshot(QStringLiteral("favorites-empty-400-fr-light"));
    }

    // The sheet shows its defaults; applying with "open now" on marks the filters button active,
    // and resetting clears it.
    void filtersSheetAppliesAndHighlightsTheButton()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* button = m_gui.find(QStringLiteral("filtersButton"));
        QCOMPARE(button->property("active").toBool(), false);

        QVERIFY(m_gui.click(button));
        QQuickItem* title = m_gui.waitFor(QStringLiteral("filtersTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Filtres"));
        QCOMPARE(m_gui.textOf(QStringLiteral("priceStartText")), QStringLiteral("0 FCFA"));
        QCOMPARE(m_gui.textOf(QStringLiteral("priceEndText")), QStringLiteral("50 000+ FCFA"));
        QCOMPARE(m_gui.textOf(QStringLiteral("distanceButton")),
                 QStringLiteral("Filtrer par distance depuis moi"));
        QVERIFY(!m_gui.find(QStringLiteral("openNowNote")));
        QQuickItem* apply = m_gui.find(QStringLiteral("filtersApply"));
        // Waits until the bottom of the apply button is inside the window, so the sheet has
        // finished sliding up before the click.
        QTRY_VERIFY(apply->mapToScene(QPointF(0, apply->height())).y() <= m_gui.window()->height());
        QVERIFY(m_gui.click(QStringLiteral("openNowSwitch")));
        QVERIFY(m_gui.waitFor(QStringLiteral("openNowNote")));
        m_gui.screenshot(QStringLiteral("filters-400-fr-light"));

        QVERIFY(m_gui.click(apply));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("filtersTitle")));
        // Polled, since the button only turns active after the sheet has applied the filters.
        QTRY_COMPARE(button->property("active").toBool(), true);
        m_gui.screenshot(QStringLiteral("filters-applied-400-fr-light"));

        QVERIFY(m_gui.click(button));
        QVERIFY(m_gui.waitFor(QStringLiteral("filtersReset")));
        QVERIFY(m_gui.find(QStringLiteral("openNowNote")));   // the switch shows the filter still on
        QQuickItem* reset = m_gui.find(QStringLiteral("filtersReset"));
        // Same wait for the reset button, whose sheet slides up again.
        QTRY_VERIFY(reset->mapToScene(QPointF(0, reset->height())).y() <= m_gui.window()->height());
        QVERIFY(m_gui.click(reset));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("filtersTitle")));
        QTRY_COMPARE(button->property("active").toBool(), false);
    }

    // Picking a category deselects "all" and sets the count to that category's seed total; tapping
    // "all" reverses both.
    void categoryChipSelectsAndAllClears()
    {
        QVERIFY(m_gui.openHome({1280, 800}));
        QQuickItem* all = m_gui.find(QStringLiteral("categoryChip_all"));
        QCOMPARE(all->property("selected").toBool(), true);

        QVERIFY(m_gui.click(QStringLiteral("categoryChip_museum")));
        QTRY_COMPARE(m_gui.find(QStringLiteral("categoryChip_museum"))->property("selected").toBool(), true);
        QCOMPARE(all->property("selected").toBool(), false);
        QTRY_VERIFY(m_gui.find(QStringLiteral("desktopDestCard")));
        const int museums = seedPlaces(QStringLiteral("museum"));
        QVERIFY(museums > 0);
        // Polled: the count label changes only after the category load finishes.
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("placesCount")), QStringLiteral("%1 lieux trouvés").arg(museums));
        m_gui.screenshot(QStringLiteral("home-category-1280-fr-light"));

        QVERIFY(m_gui.click(all));
        QTRY_COMPARE(all->property("selected").toBool(), true);
        QCOMPARE(m_gui.find(QStringLiteral("categoryChip_museum"))->property("selected").toBool(), false);
    }

    // With the server stopped, a search shows the offline banner while cards stay on screen.
    // Switching language changes the date order: on 7 March, French gives "7/3" and English "3/7".
    void offlineBannerInBothLanguages()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        m_server.stop();
        QVERIFY(m_gui.click(QStringLiteral("searchField")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);

        // Long wait, because the banner appears only after the request to the stopped server
        // fails.
        QQuickItem* banner = m_gui.waitFor(QStringLiteral("offlineBannerText"), 20000);
        QVERIFY(banner);
        const QDate today = QDate::currentDate();
        QCOMPARE(banner->property("text").toString(),
                 QStringLiteral("Mode hors-ligne — données du %1/%2").arg(today.day()).arg(today.month()));
        QTRY_VERIFY(m_gui.find(QStringLiteral("destinationCard")));
        m_gui.screenshot(QStringLiteral("home-offline-400-fr-light"));

        m_gui.settings()->setLanguage(QStringLiteral("en"));
        // The same banner item is read again; its text must follow the language change without a
        // reload.
        QTRY_COMPARE(banner->property("text").toString(),
                     QStringLiteral("Offline mode — data from %1/%2").arg(today.month()).arg(today.day()));
        m_gui.screenshot(QStringLiteral("home-offline-400-en-light"));
    }

private:
    // Text of the tab header title.
    QString tabTitle() const { return m_gui.textOf(QStringLiteral("tabHeaderTitle")); }

    // The number of places (of one category, when given) in the seed catalogue the backend started
    // from: the one KOLAVIA_SEED names, else the one beside the server program.
    static int seedPlaces(const QString& category = {})
    {
        const QDir serverDir = QFileInfo(qEnvironmentVariable("KOLAVIA_SERVER_BIN")).dir();
        QFile file(qEnvironmentVariable("KOLAVIA_SEED",
                                        serverDir.filePath(QStringLiteral("data/destinations.json"))));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QJsonArray places = QJsonDocument::fromJson(file.readAll()).array();
        return int(std::count_if(places.begin(), places.end(), [&](const QJsonValue& place) {
            // An empty category counts every place.
            return category.isEmpty() || place[QLatin1String("category")].toString() == category;
        }));
    }

    // The number of distinct columns the visible grid tiles stand in.
    int distinctCardColumns() const
    {
        QSet<int> columns;
        collectTileColumns(m_gui.find(QStringLiteral("placeGrid")), columns);
        return int(columns.size());
    }

    // Recurses through the item tree, skipping invisible subtrees. Scene x values are rounded, so
    // cards whose left edges differ by less than a pixel count as one column.
    static void collectTileColumns(QQuickItem* item, QSet<int>& columns)
    {
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == QStringLiteral("desktopDestCard"))
            columns.insert(qRound(item->mapToScene(QPointF()).x()));
        const auto children = item->childItems();
        for (QQuickItem* child : children)
            collectTileColumns(child, columns);
    }
};

QTEST_MAIN(HomeShellTest)
#include "tst_gui_home.moc"
