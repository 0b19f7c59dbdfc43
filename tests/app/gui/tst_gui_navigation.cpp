// Navigation that never traps, on the real server with its seed catalogue: the floating menu button
// resting over no control at phone, tablet and desktop widths and keeping where it was dropped; every
// destination of the drawer reachable in both layouts; the bottom bar and the menu button coming back
// whenever nothing further up is left to reach; the wide explore tab's banner and chips scrolling with
// the cards.

#include "SignedInTestCase.h"
#include "providers/SettingsProvider.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

// What takes a tap or typing. A card as a whole takes a tap too, but a list slides its cards under any
// floating button: only the buttons on a card count.
bool isControl(QQuickItem* item)
{
    for (const char* type : {"QQuickAbstractButton", "QQuickTextInput", "QQuickTextEdit", "QQuickSlider",
                             "QQuickRangeSlider", "QQuickComboBox", "QQuickSpinBox", "QQuickMouseArea"}) {
        if (item->inherits(type))
            return item->objectName() != QLatin1String("destinationCard")
                   && item->objectName() != QLatin1String("desktopDestCard");
    }
    return false;
}

bool isCardPart(QQuickItem* item)
{
    for (QQuickItem* node = item->parentItem(); node; node = node->parentItem()) {
        if (node->objectName() == QLatin1String("destinationCard")
            || node->objectName() == QLatin1String("desktopDestCard"))
            return true;
    }
    return false;
}

struct Control
{
    QString name;
    QRectF box;
};

// The part of every visible, enabled control that shows on screen: clipped by the views it lies in.
// The menu button itself is left out, and so is a card's picture retry area, which is the picture.
void collectControls(QQuickItem* item, QRectF shown, QList<Control>& controls)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0
        || item->objectName() == QLatin1String("appMenuButton"))
        return;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (item->clip())
        shown = shown.intersected(box);
    if (isControl(item) && !(item->inherits("QQuickMouseArea") && isCardPart(item))) {
        const QRectF visible = box.intersected(shown);
        if (!visible.isEmpty()) {
            const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                              : item->objectName();
            controls.append({name, visible});
        }
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collectControls(child, shown, controls);
}

}   // namespace

class NavigationTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void menuButtonRestsOverNoControl_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone 400") << QSize(400, 800);
        QTest::newRow("tablet 760") << QSize(760, 900);
        QTest::newRow("desktop 1280") << QSize(1280, 900);
    }

    void menuButtonRestsOverNoControl()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        for (const char* tab : {"forYou", "trips", "chat", "profile", "explore"}) {
            QVERIFY2(m_gui.openTab(QLatin1String(tab)), tab);
            QTRY_VERIFY(m_gui.find(QStringLiteral("tabHeaderTitle")));
            if (QLatin1String(tab) == QLatin1String("forYou"))
                QTRY_VERIFY(m_gui.find(QStringLiteral("destinationCard"))
                            || m_gui.find(QStringLiteral("desktopDestCard")));
            verifyMenuButtonCoversNothing(tab);
        }
        m_gui.screenshot(QStringLiteral("nav-menu-button-rest-%1").arg(size.width()));

        // At the end of the places too: the room kept below the last card holds the button.
        QQuickItem* places = m_gui.find(QStringLiteral("placeList"));
        if (!places)
            places = m_gui.find(QStringLiteral("placeGrid"));
        QVERIFY(places);
        scrollByCode(places, places->property("contentHeight").toDouble());
        verifyMenuButtonCoversNothing("explore at its end");
        m_gui.screenshot(QStringLiteral("nav-menu-button-rest-end-%1").arg(size.width()));
    }

    void droppedPlaceIsKeptAcrossRuns()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* button = m_gui.find(QStringLiteral("appMenuButton"));
        QVERIFY(m_gui.waitForRest(button));
        m_gui.drag(button->mapToScene(QPointF(28, 28)), QPointF(390, 728));
        QTRY_COMPARE(button->position(), QPointF(320, 700));
        QVERIFY(m_gui.waitForRest(button));

        m_gui.close();

        QVERIFY(m_gui.openHome({400, 800}));
        button = m_gui.find(QStringLiteral("appMenuButton"));
        QCOMPARE(button->position(), QPointF(320, 700));
        m_gui.screenshot(QStringLiteral("nav-menu-button-remembered-400"));

        // A shorter window brings it back inside; a wider one keeps it on its side.
        m_gui.resize({400, 500});
        QTRY_COMPARE(button->position(), QPointF(320, 420));
        m_gui.close();
        QVERIFY(m_gui.openHome({1280, 900}));
        button = m_gui.find(QStringLiteral("appMenuButton"));
        QCOMPARE(button->position(), QPointF(1200, 700));
        m_gui.screenshot(QStringLiteral("nav-menu-button-remembered-1280"));
    }

    void unreadablePlaceCountsAsNeverDropped_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QVariant>("y");
        QTest::newRow("unknown side") << QStringLiteral("middle") << QVariant(300);
        QTest::newRow("height not a number") << QStringLiteral("right") << QVariant(QStringLiteral("low"));
        QTest::newRow("no height") << QStringLiteral("right") << QVariant();
    }

    void unreadablePlaceCountsAsNeverDropped()
    {
        QFETCH(QString, edge);
        QFETCH(QVariant, y);
        GuiHarness::setPreference(QStringLiteral("menu_button_edge_v1"), edge);
        GuiHarness::setPreference(QStringLiteral("menu_button_y_v1"), y);
        QVERIFY(m_gui.openHome({400, 800}));
        QCOMPARE(m_gui.find(QStringLiteral("appMenuButton"))->position(), QPointF(24, 800 - 152));
    }

    void everyDrawerDestinationIsReachable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(400, 800);
        QTest::newRow("wide") << QSize(1280, 900);
    }

    void everyDrawerDestinationIsReachable()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        const QList<std::pair<QString, QString>> tabs{{QStringLiteral("forYou"), QStringLiteral("Pour vous")},
                                                      {QStringLiteral("trips"), QStringLiteral("Sorties")},
                                                      {QStringLiteral("chat"), QStringLiteral("Chat")},
                                                      {QStringLiteral("profile"), QStringLiteral("Profil")}};
        for (const auto& [key, title] : tabs) {
            openDrawerRow(QStringLiteral("drawer_") + key);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_gui.waitUntilGone(QStringLiteral("appDrawer")));
            QTRY_COMPARE(m_gui.textOf(QStringLiteral("tabHeaderTitle")), title);
        }

        openDrawerRow(QStringLiteral("drawer_favorites"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_gui.waitFor(QStringLiteral("favoritesScreen")));
        // The drawer closes more slowly than the screen comes in; until it is gone it takes the tap.
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("appDrawer")));
        QVERIFY(m_gui.click(QStringLiteral("titleBarBack")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("favoritesScreen")));

        openDrawerRow(QStringLiteral("drawer_map"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreMapScreen")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("appDrawer")));
        QVERIFY(m_gui.click(QStringLiteral("titleBarBack")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("exploreMapScreen")));

        // Their screens come later; for now each row closes the drawer back onto the home screen.
        for (const char* row : {"drawer_suggest", "drawer_notifications"}) {
            openDrawerRow(QLatin1String(row));
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(m_gui.waitUntilGone(QStringLiteral("appDrawer")), row);
            QVERIFY(m_gui.find(QStringLiteral("homeScreen")));
        }
    }

    void wideDrawerInEnglishAndDark()
    {
        GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        GuiHarness::setPreference(QStringLiteral("language_code"), QStringLiteral("en"));
        QVERIFY(m_gui.openHome({1280, 900}, false));
        QQuickItem* home = m_gui.find(QStringLiteral("homeScreen"));
        const QPointF behindTheDrawer(900, 30);   // the header bar, right of where the drawer ends
        const QColor open = m_gui.pixelAt(home, behindTheDrawer);
        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QQuickItem* drawer = m_gui.waitFor(QStringLiteral("appDrawer"));
        QVERIFY(m_gui.waitForRest(drawer));
        QCOMPARE(m_gui.textOf(QStringLiteral("drawer_forYou")), QStringLiteral("For you"));
        // The page behind is dimmed, never lightened (the dark style's own dim was a light veil).
        const QColor dimmed = m_gui.pixelAt(home, behindTheDrawer);
        QVERIFY2(dimmed.lightnessF() < open.lightnessF(), qPrintable(open.name() + " -> " + dimmed.name()));
        m_gui.screenshot(QStringLiteral("nav-drawer-1280-en-dark"));
    }

    // From 760 px the drawer closes as it does on a phone: on a click outside it and on Escape.
    void wideDrawerClosesOnAClickOutsideAndOnEscape()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        for (const bool byEscape : {false, true}) {
            QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
            QQuickItem* drawer = m_gui.waitFor(QStringLiteral("appDrawer"));
            QVERIFY(drawer);
            QVERIFY(m_gui.waitForRest(drawer));
            if (byEscape) {
                QTest::keyClick(m_gui.window(), Qt::Key_Escape);
            } else {
                const QPointF outside(m_gui.window()->width() - 100, m_gui.window()->height() / 2);
                m_gui.press(outside);
                m_gui.release(outside);
            }
            QVERIFY2(m_gui.waitUntilGone(QStringLiteral("appDrawer")), byEscape ? "Escape" : "click outside");
            QVERIFY(m_gui.find(QStringLiteral("homeScreen")));
        }
        // The side bar still lies along the left edge: a drag from it opens nothing.
        m_gui.drag(QPointF(2, 450), QPointF(300, 450));
        QTest::qWait(300);
        QVERIFY(!m_gui.find(QStringLiteral("appDrawer")));
    }

    // The search box shows the query its list answers, also after another tab was shown.
    void searchBoxKeepsTheQueryAcrossTabs()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("musee")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QTRY_VERIFY(m_gui.find(QStringLiteral("placeList"))
                    && m_gui.find(QStringLiteral("placeList"))->property("count").toInt() > 0);
        QVERIFY(m_gui.openTab(QStringLiteral("forYou")));
        QVERIFY(m_gui.openTab(QStringLiteral("explore")));
        QQuickItem* field = m_gui.waitFor(QStringLiteral("searchField"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("musee"));
        QVERIFY(m_gui.find(QStringLiteral("searchClear")));
        m_gui.screenshot(QStringLiteral("nav-search-kept-400"));
    }

    // One place found: the count and the banner's figure agree in number.
    void oneResultIsCountedInTheSingular()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("Calafatas")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("placesCount")), QStringLiteral("1 lieu trouvé"));
        const QStringList texts = m_gui.visibleTexts(m_gui.find(QStringLiteral("heroBanner")));
        QVERIFY2(texts.contains(QStringLiteral("Lieu")) && !texts.contains(QStringLiteral("Lieux")),
                 qPrintable(texts.join(QStringLiteral(" | "))));
    }

    // A new result starts at its top, header included: the banner and the count show again.
    void newResultStartsAtTheTop()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QQuickItem* grid = m_gui.find(QStringLiteral("placeGrid"));
        QVERIFY(grid);
        const double top = grid->property("originY").toDouble() - grid->property("topMargin").toDouble();
        for (const QString& query : {QStringLiteral("a"), QString()}) {
            scrollByCode(grid, top + 900);
            QVERIFY(grid->property("contentY").toDouble() > top + 100);
            QVERIFY(m_gui.type(QStringLiteral("searchField"), query.isEmpty() ? QStringLiteral(" ") : query));
            if (query.isEmpty())
                QVERIFY(m_gui.click(QStringLiteral("searchClear")));
            else
                QTest::keyClick(m_gui.window(), Qt::Key_Return);
            QTRY_COMPARE(grid->property("contentY").toDouble(), grid->property("originY").toDouble()
                                                                   - grid->property("topMargin").toDouble());
            QVERIFY(m_gui.find(QStringLiteral("heroBanner")));
            QVERIFY(m_gui.find(QStringLiteral("placesCount")));
        }
        m_gui.screenshot(QStringLiteral("nav-new-result-top-1280"));
    }

    void barComesBackAfterAChipChange()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        hideBarByScrollingDown();
        QVERIFY(m_gui.click(QStringLiteral("categoryChip_museum")));
        QTRY_COMPARE(m_gui.find(QStringLiteral("categoryChip_museum"))->property("selected").toBool(), true);
        verifyBarAndButtonShown();
        m_gui.screenshot(QStringLiteral("nav-bar-back-after-chip-400"));
    }

    void barComesBackOnAOneResultList()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        hideBarByScrollingDown();
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("Calafatas")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QTRY_VERIFY(m_gui.find(QStringLiteral("placeList"))
                    && m_gui.find(QStringLiteral("placeList"))->property("count").toInt() == 1);
        verifyBarAndButtonShown();

        // A list too short to scroll hides nothing, whichever way it is dragged.
        QQuickItem* list = m_gui.find(QStringLiteral("placeList"));
        const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        m_gui.drag(centre, centre - QPointF(0, 150));
        QTest::qWait(300);
        verifyBarAndButtonShown();
        m_gui.screenshot(QStringLiteral("nav-bar-one-result-400"));
    }

    void barComesBackAtTheTop()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        hideBarByScrollingDown();
        // As the scroll bar or the keyboard takes it there, without a flick the other way.
        QQuickItem* list = m_gui.find(QStringLiteral("placeList"));
        scrollByCode(list, list->property("originY").toDouble() - list->property("topMargin").toDouble());
        verifyBarAndButtonShown();
    }

    void wideExploreControlsScrollAwayWithTheCards()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QQuickItem* grid = m_gui.find(QStringLiteral("placeGrid"));
        QVERIFY(grid);
        const QList<QQuickItem*> controls{m_gui.find(QStringLiteral("heroBanner")),
                                          m_gui.find(QStringLiteral("categoryChips"))};
        QQuickItem* search = m_gui.find(QStringLiteral("searchField"));
        QVERIFY(search);
        const double searchTop = search->mapToScene(QPointF()).y();
        QList<double> tops;
        for (QQuickItem* control : controls) {
            QVERIFY(control);
            tops.append(control->mapToScene(QPointF()).y());
        }
        const QPointF centre = grid->mapToScene(QPointF(grid->width() / 2, grid->height() * 0.75));
        m_gui.drag(centre, centre - QPointF(0, 300));
        QTRY_VERIFY(!grid->property("moving").toBool());
        const double moved = tops.first() - controls.first()->mapToScene(QPointF()).y();
        QVERIFY2(moved > 200, qPrintable(QString::number(moved)));
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(tops[i] - controls[i]->mapToScene(QPointF()).y(), moved);
        // The search field stays within reach.
        QCOMPARE(search->mapToScene(QPointF()).y(), searchTop);
        QVERIFY(!m_gui.find(QStringLiteral("appMenuButton")));
        m_gui.screenshot(QStringLiteral("nav-explore-scrolled-1280"));

        // Back at the top, the controls are where they were and the menu button shows.
        const QPointF upper = grid->mapToScene(QPointF(grid->width() / 2, grid->height() * 0.5));
        for (int drag = 0; drag < 5 && !grid->property("atYBeginning").toBool(); ++drag) {
            m_gui.drag(upper, upper + QPointF(0, 350));
            QTRY_VERIFY(!grid->property("moving").toBool());
        }
        QCOMPARE(controls.first()->mapToScene(QPointF()).y(), tops.first());
        QTRY_VERIFY(m_gui.find(QStringLiteral("appMenuButton")));
    }

    void wideExploreShowsItsStatesBelowTheControls()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("zzzz")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QQuickItem* empty = m_gui.waitFor(QStringLiteral("noPlaces"));
        QVERIFY(empty);
        QTRY_VERIFY(!m_gui.find(QStringLiteral("desktopDestCard")));
        QQuickItem* chips = m_gui.find(QStringLiteral("categoryChips"));
        QVERIFY(chips);
        QVERIFY(empty->mapToScene(QPointF()).y() > chips->mapToScene(QPointF(0, chips->height())).y());
        QCOMPARE(m_gui.find(QStringLiteral("searchField"))->property("text").toString(), QStringLiteral("zzzz"));
        m_gui.screenshot(QStringLiteral("nav-explore-empty-1280"));

        QVERIFY(m_gui.click(QStringLiteral("searchClear")));
        QTRY_VERIFY(m_gui.find(QStringLiteral("desktopDestCard")));
    }

private:
    void verifyMenuButtonCoversNothing(const char* where)
    {
        QQuickItem* button = m_gui.find(QStringLiteral("appMenuButton"));
        QVERIFY2(button, where);
        QVERIFY2(m_gui.waitForRest(button), where);
        const QRectF buttonBox = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        QVERIFY2(QRectF(QPointF(), m_gui.window()->size()).contains(buttonBox), where);
        QList<Control> controls;
        collectControls(m_gui.window()->contentItem(), QRectF(QPointF(), m_gui.window()->size()), controls);
        QVERIFY2(controls.size() > 5, where);
        for (const Control& control : std::as_const(controls)) {
            QVERIFY2(!control.box.intersects(buttonBox),
                     qPrintable(QStringLiteral("%1: the menu button covers %2").arg(QLatin1String(where), control.name)));
        }
    }

    void hideBarByScrollingDown()
    {
        QQuickItem* list = m_gui.find(QStringLiteral("placeList"));
        QVERIFY(list);
        const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        m_gui.drag(centre, centre - QPointF(0, 250));
        QTRY_COMPARE(m_gui.find(QStringLiteral("bottomNavHolder"))->height(), 0.0);
        QVERIFY(!m_gui.find(QStringLiteral("appMenuButton")));
        QTRY_VERIFY(!list->property("moving").toBool());
    }

    void verifyBarAndButtonShown()
    {
        QTRY_COMPARE(m_gui.find(QStringLiteral("bottomNavHolder"))->height(), 80.0);
        QVERIFY(m_gui.find(QStringLiteral("appMenuButton")));
    }

    // Moves a list to `contentY` as its scroll bar would, clamped to where it can go.
    void scrollByCode(QQuickItem* view, double contentY)
    {
        const double top = view->property("originY").toDouble() - view->property("topMargin").toDouble();
        const double end = view->property("originY").toDouble() + view->property("contentHeight").toDouble()
                           + view->property("bottomMargin").toDouble() - view->height();
        view->setProperty("contentY", std::clamp(contentY, top, std::max(top, end)));
        m_gui.waitForFrame();
    }

    void openDrawerRow(const QString& row)
    {
        // From the explore tab, whose header stays at the top.
        QVERIFY2(m_gui.openTab(QStringLiteral("explore")), qPrintable(row));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("tabHeaderTitle")), QStringLiteral("Explorer"));
        QVERIFY2(m_gui.click(QStringLiteral("tabHeaderMenu")), qPrintable(row));
        QQuickItem* drawer = m_gui.waitFor(QStringLiteral("appDrawer"));
        QVERIFY2(drawer, qPrintable(row));
        QVERIFY2(m_gui.waitForRest(drawer), qPrintable(row));
        QVERIFY2(m_gui.click(row, drawer), qPrintable(row));
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_gui_navigation.moc"
