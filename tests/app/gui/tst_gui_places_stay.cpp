// A list of places that did not change stays where the person scrolled it, with the same cards: a
// favourite toggled, recommendations loading, a search ending with the same places and the offline
// banner appearing each leave the explore list (400 px) and grid (1280 px) alone.

#include "SignedInTestCase.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

// Every step runs once per data row, so the narrow list and the wide grid go through the same
// scroll, click and reload sequence.
class PlacesStayTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The width picks the layout, and the view column is the object name that m_gui.find looks up
    // in that layout.
    void scrolledPlacesSurviveOtherChanges_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("view");
        QTest::newRow("list") << 400 << QStringLiteral("placeList");
        QTest::newRow("grid") << 1280 << QStringLiteral("placeGrid");
    }

    void scrolledPlacesSurviveOtherChanges()
    {
        QFETCH(int, width);
        QFETCH(QString, view);
        QVERIFY(m_gui.openHome({width, 800}));
        QQuickItem* places = m_gui.find(view);
        QVERIFY(places);
        // The store is read from the explore tab's "store" property, so the test drives the same
        // object the view is bound to.
        QObject* store = m_gui.find(QStringLiteral("exploreTab"))->property("store").value<QObject*>();

        // The drag starts at the view's own centre mapped to scene coordinates, so it lands inside
        // the view whatever its place in the window.
        const QPointF centre = places->mapToScene(QPointF(places->width() / 2, places->height() / 2));
        // Moving the pointer 300 px up scrolls the content down.
        m_gui.drag(centre, centre - QPointF(0, 300));
        // The test waits for the flick to stop, so the position taken next is the final one and
        // not a frame mid-motion.
        QTRY_VERIFY(!places->property("moving").toBool());
        // The bottom bar of the narrow layout hides as the list scrolls down.
        if (QQuickItem* bottomBar = m_gui.find(QStringLiteral("bottomNavHolder")))
            QTRY_COMPARE(bottomBar->height(), 0.0);
        // It picks the delegate under the middle of the viewport, so the card exists and is on
        // screen.
        QQuickItem* card = itemAt(places, indexInTheMiddle(places));
        QVERIFY(card);
        QQuickItem* heart = m_gui.find(QStringLiteral("favoriteButton"), card);
        QVERIFY(heart);
        // The heart may sit partly off screen, and scrolling it into view can move the view, so
        // the reference position is taken only after this call.
        m_gui.scrollIntoView(heart);
        const Position scrolled = positionOf(places);
        // A position of 0 would mean the drag did not scroll, and every later comparison would
        // then pass trivially.
        QVERIFY(scrolled.contentY > 0);

        const QString icon = heart->property("iconName").toString();
        QVERIFY(m_gui.click(heart));
        // The icon change proves the click really toggled the favourite before the view is
        // checked.
        QVERIFY(heart->property("iconName").toString() != icon);
        verifyUnmoved(places, scrolled, "favourite toggled");

        // Store methods are called by name through the meta-object system, so only names exposed
        // to it can be used.
        QMetaObject::invokeMethod(store, "loadRecommendations");
        QTRY_VERIFY(!store->property("loadingRecommendations").toBool());
        // The test waits until the recommendations model holds at least one entry, so the check
        // below runs after real data has arrived.
        QTRY_VERIFY(store->property("recommendations").value<QObject*>()->property("count").toInt() > 0);
        verifyUnmoved(places, scrolled, "recommendations loaded");

        // It searches with an empty filter map, which the test expects to return the same places
        // the view already shows.
        QMetaObject::invokeMethod(store, "search", Q_ARG(QVariantMap, QVariantMap()));
        // This is checked at once, before any wait, so the next line waits for the end of this
        // search and does not pass on a store that was never loading.
        QVERIFY(store->property("loading").toBool());
        QTRY_VERIFY(!store->property("loading").toBool());
        // Without an error, the search really ended with places and did not fall back to an error
        // state.
        QVERIFY(!store->property("hasError").toBool());
        // The position is compared only once the view is shown again.
        QTRY_VERIFY(places->isVisible());
        verifyUnmoved(places, scrolled, "same search ended");

        // With the test server stopped, the next search cannot reach it, which brings up the
        // offline banner.
        m_server.stop();
        QMetaObject::invokeMethod(store, "search", Q_ARG(QVariantMap, QVariantMap()));
        // The 20 s timeout leaves room for the failed request to end.
        QVERIFY(m_gui.waitFor(QStringLiteral("offlineBannerText"), 20000));
        QTRY_VERIFY(places->isVisible());
        verifyUnmoved(places, scrolled, "offline banner shown");
        m_gui.screenshot(QStringLiteral("home-offline-scrolled-%1-fr-light").arg(width));
    }

private:
    // A snapshot of the view taken once after scrolling and compared after each change.
    struct Position
    {
        // This is the content offset in pixels at the time the snapshot was taken.
        double contentY;
        // The model index found at the centre of the viewport, or -1 if none was there.
        int index;
        // The delegate shown at that index. The same pointer later means the card was kept, not
        // rebuilt.
        QQuickItem* delegate;
    };

    // Calls the view's itemAtIndex by name. The result stays nullptr if the call fails or no
    // delegate exists for that index.
    static QQuickItem* itemAt(QQuickItem* view, int index)
    {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }

    static int indexInTheMiddle(QQuickItem* view)
    {
        int index = -1;
        // indexAt takes content coordinates, so contentY is added: with contentY 300 and a view
        // height of 700, the point probed is y = 650.
        const double y = view->property("contentY").toDouble() + view->height() / 2;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, view->width() / 2),
                                  Q_ARG(qreal, y));
        // It stays -1 if the call fails or nothing lies at that point.
        return index;
    }

    static Position positionOf(QQuickItem* view)
    {
        const int index = indexInTheMiddle(view);
        return {view->property("contentY").toDouble(), index, itemAt(view, index)};
    }

    // The "after" text names the change being checked and labels each failure message.
    void verifyUnmoved(QQuickItem* view, const Position& before, const char* after)
    {
        // It waits for a rendered frame, so layout and bindings caused by the change are applied
        // before anything is read.
        m_gui.waitForFrame();
        // A null delegate means nothing was under the centre when the snapshot was taken, which
        // would make the identity check meaningless.
        QVERIFY2(before.delegate, after);
        // Within a pixel: a press settles a scrolled grid on a whole pixel, which nobody sees.
        QVERIFY2(std::abs(view->property("contentY").toDouble() - before.contentY) < 1.0,
                 qPrintable(QStringLiteral("%1: contentY %2, was %3")
                                .arg(QLatin1String(after))
                                .arg(view->property("contentY").toDouble())
                                .arg(before.contentY)));
        // The delegate at the snapshot's index must be the very same object, so the cards were
        // neither recreated nor shifted.
        QVERIFY2(itemAt(view, before.index) == before.delegate, after);
    }
};

QTEST_MAIN(PlacesStayTest)
#include "tst_gui_places_stay.moc"
