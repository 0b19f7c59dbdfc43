// Favourites against the real kolavia-server: optimistic toggles, undone when the server refuses or
// cannot be reached, and the favourites screen's list.
#include "CoreTest.h"
#include "PropertySignals.h"

#include "TestServer.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "screens/FavoritesScreenState.h"

#include <QTest>

class TestFavorites : public QObject
{
    Q_OBJECT

    TestServer m_server;
    QStringList m_places;   // a few ids of the seed catalogue

    // What the backend holds, through a provider of its own.
    QStringList stored()
    {
        FavoritesProvider fresh;
        CoreTest::await(fresh.loadAsync());
        return fresh.ids();
    }

    void signInAsNewUser()
    {
        AuthProvider auth;
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Jean Abena"), CoreTest::uniqueEmail("jean"),
                                                 QStringLiteral("secret pass"), {})));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText()));
        DestinationProvider catalogue;
        CoreTest::await(catalogue.search(SearchArgs{}));
        for (qsizetype i = 0; i < 3 && i < catalogue.destinations().size(); ++i)
            m_places.append(catalogue.destinations().at(i).id);
        QCOMPARE(m_places.size(), 3);
    }

    void init()
    {
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
        signInAsNewUser();
    }

    void toggleShowsAtOnceAndTellsTheServer()
    {
        FavoritesProvider favorites;
        PropertySignals changes(&favorites);
        QCoro::Task<> adding = favorites.toggleAsync(m_places[1]);
        QVERIFY(favorites.isFavorite(m_places[1]));
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 1}, {"count", 1}}));
        CoreTest::await(std::move(adding));
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 1}, {"count", 1}}));
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        QCOMPARE(favorites.ids(), (QStringList{m_places[1], m_places[0]}));
        QCOMPARE(stored(), (QStringList{m_places[1], m_places[0]}));

        QCoro::Task<> removing = favorites.toggleAsync(m_places[1]);
        QVERIFY(!favorites.isFavorite(m_places[1]));
        CoreTest::await(std::move(removing));
        QCOMPARE(stored(), QStringList{m_places[0]});
        QCOMPARE(favorites.count(), 1);
    }

    void refusedToggleIsUndone()
    {
        FavoritesProvider favorites;
        PropertySignals changes(&favorites);
        QCoro::Task<> adding = favorites.toggleAsync(QStringLiteral("no-such-place"));
        QVERIFY(favorites.isFavorite(QStringLiteral("no-such-place")));
        CoreTest::await(std::move(adding));
        QVERIFY(!favorites.isFavorite(QStringLiteral("no-such-place")));
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 2}, {"count", 2}}));
        QVERIFY(stored().isEmpty());
    }

    // The failure belongs to the session that ended: undoing the removal would put the place back into
    // the set of whoever signs in next.
    void failedRemovalArrivingAfterClearIsNotUndone()
    {
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        m_server.stop();
        QCoro::Task<> removing = favorites.toggleAsync(m_places[0]);
        favorites.clear();
        CoreTest::await(std::move(removing));
        QCOMPARE(favorites.ids(), QStringList());

        // A toggle started after the clear is undone as usual.
        CoreTest::await(favorites.toggleAsync(m_places[1]));
        QCOMPARE(favorites.ids(), QStringList());
    }

    void toggleWithoutServerIsUndone_data()
    {
        QTest::addColumn<bool>("wasFavorite");
        QTest::newRow("adding") << false;
        QTest::newRow("removing") << true;
    }

    void toggleWithoutServerIsUndone()
    {
        QFETCH(bool, wasFavorite);
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        if (wasFavorite)
            CoreTest::await(favorites.toggleAsync(m_places[2]));
        else
            CoreTest::await(favorites.toggleAsync(m_places[0]));
        const QStringList before = favorites.ids();

        m_server.stop();
        QCoro::Task<> toggling = favorites.toggleAsync(m_places[2]);
        QCOMPARE(favorites.isFavorite(m_places[2]), !wasFavorite);
        CoreTest::await(std::move(toggling));
        QCOMPARE(favorites.isFavorite(m_places[2]), wasFavorite);
        // An undone removal puts the id back at the end.
        const QStringList after = favorites.ids();
        QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.begin(), before.end()));
    }

    void failedLoadEmptiesTheSet()
    {
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        m_server.stop();
        CoreTest::await(favorites.loadAsync());
        QCOMPARE(favorites.count(), 0);
    }

    void clearEmptiesTheSet()
    {
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        PropertySignals changes(&favorites);
        favorites.clear();
        QCOMPARE(favorites.count(), 0);
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 1}, {"count", 1}}));
        favorites.clear();
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 1}, {"count", 1}}));
        QCOMPARE(stored(), QStringList{m_places[0]});
    }

    void favoritesScreenListsThePlacesInOrder()
    {
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[2]));
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        DestinationProvider destinations;   // empty: every place is fetched from the server
        FavoritesScreenState screen;
        screen.setDestinations(&destinations);
        screen.setFavorites(&favorites);
        CoreTest::await(screen.loadAsync());
        QVERIFY(!screen.loading());
        QCOMPARE(screen.items().size(), 2);
        QCOMPARE(screen.items().at(0).id, m_places[2]);
        QCOMPARE(screen.items().at(1).id, m_places[0]);

        // Later toggles do not change the list until the next load.
        CoreTest::await(favorites.toggleAsync(m_places[2]));
        QCOMPARE(screen.items().size(), 2);
    }

    // A screen closed during its first fetch ends its load there. Writing the list into the freed screen
    // is what AddressSanitizer, under which this suite is built, reports; the test relies on it for that
    // and checks that the stores the screen read are left as they were.
    void favoritesScreenClosedWhileLoading()
    {
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[1]));
        CoreTest::await(favorites.toggleAsync(m_places[2]));
        DestinationProvider destinations;
        auto screen = std::make_unique<FavoritesScreenState>();
        screen->setDestinations(&destinations);
        screen->setFavorites(&favorites);
        QCoro::Task<> loading = screen->loadAsync();
        screen.reset();
        CoreTest::await(std::move(loading));
        QCOMPARE(favorites.ids(), (QStringList{m_places[1], m_places[2]}));
        QVERIFY(destinations.destinations().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFavorites)
#include "tst_favorites.moc"
