// Favourites against the real kolavia-server: optimistic toggles, undone when the server refuses them,
// queued while it cannot be reached and sent in order once it answers, and the favourites screen's list.
#include "CoreTest.h"
#include "PropertySignals.h"

#include "TestServer.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "screens/FavoritesScreenState.h"

#include <QSignalSpy>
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

    // A set pushed by the live socket: what this device still has to send stays applied over it, however
    // often or late it comes.
    void aServerSetKeepsTheTogglesStillQueued()
    {
        FavoritesProvider favorites;
        favorites.restore({m_places[0]}, {FavoriteChange{m_places[1], true}, FavoriteChange{m_places[0], false}});

        for (int times = 0; times < 2; ++times) {
            favorites.applyServerSet({m_places[0], m_places[2]});
            QCOMPARE(favorites.ids(), (QStringList{m_places[2], m_places[1]}));
        }
        QCOMPARE(favorites.pending().size(), 2);
    }

    void refusedToggleIsUndone()
    {
        FavoritesProvider favorites;
        PropertySignals changes(&favorites);
        QCoro::Task<> adding = favorites.toggleAsync(QStringLiteral("no-such-place"));
        QVERIFY(favorites.isFavorite(QStringLiteral("no-such-place")));
        QSignalSpy refused(&favorites, &FavoritesProvider::changeRefused);
        CoreTest::await(std::move(adding));
        QVERIFY(!favorites.isFavorite(QStringLiteral("no-such-place")));
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"ids", 2}, {"count", 2}}));
        QCOMPARE(refused.count(), 1);
        QVERIFY(favorites.pending().isEmpty());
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

        QVERIFY(favorites.pending().isEmpty());

        // A toggle started after the clear is queued as usual.
        CoreTest::await(favorites.toggleAsync(m_places[1]));
        QCOMPARE(favorites.ids(), QStringList{m_places[1]});
        QCOMPARE(favorites.pending(), (QList<FavoriteChange>{{m_places[1], true}}));
    }

    void toggleWithoutServerIsQueuedUntilItAnswers_data()
    {
        QTest::addColumn<bool>("wasFavorite");
        QTest::newRow("adding") << false;
        QTest::newRow("removing") << true;
    }

    void toggleWithoutServerIsQueuedUntilItAnswers()
    {
        QFETCH(bool, wasFavorite);
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        if (wasFavorite)
            CoreTest::await(favorites.toggleAsync(m_places[2]));
        else
            CoreTest::await(favorites.toggleAsync(m_places[0]));

        m_server.stop();
        CoreTest::await(favorites.toggleAsync(m_places[2]));
        QCOMPARE(favorites.isFavorite(m_places[2]), !wasFavorite);
        QCOMPARE(favorites.pending(), (QList<FavoriteChange>{{m_places[2], !wasFavorite}}));
        QVERIFY(favorites.offline());
        // A load without the server keeps the set and the queue.
        CoreTest::await(favorites.loadAsync());
        QCOMPARE(favorites.isFavorite(m_places[2]), !wasFavorite);
        QCOMPARE(favorites.pending().size(), 1);

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        CoreTest::await(favorites.loadAsync());
        QVERIFY(favorites.pending().isEmpty());
        QVERIFY(!favorites.offline());
        QCOMPARE(stored().contains(m_places[2]), !wasFavorite);
        QCOMPARE(favorites.ids(), stored());
    }

    // The queue reaches the server once, in the order of the taps; a second tap of a waiting place
    // cancels the first; a refused one is undone with a word, the others still go through.
    void queueIsSentOnceInOrderAndRefusalsAreUndone()
    {
        FavoritesProvider favorites;
        QSignalSpy refused(&favorites, &FavoritesProvider::changeRefused);
        m_server.stop();
        for (const QString& id : {m_places[2], QStringLiteral("no-such-place"), m_places[0], m_places[1], m_places[1]})
            CoreTest::await(favorites.toggleAsync(id));
        QCOMPARE(favorites.pending(),
                 (QList<FavoriteChange>{{m_places[2], true}, {QStringLiteral("no-such-place"), true}, {m_places[0], true}}));

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // Two loads at once (the home screen and a pull): each change is still sent once.
        QCoro::Task<> first = favorites.loadAsync();
        QCoro::Task<> second = favorites.loadAsync();
        CoreTest::await(std::move(first));
        CoreTest::await(std::move(second));
        QCOMPARE(stored(), (QStringList{m_places[2], m_places[0]}));
        QCOMPARE(favorites.ids(), (QStringList{m_places[2], m_places[0]}));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), QStringLiteral("no-such-place"));
        QVERIFY(favorites.pending().isEmpty());
    }

    void restoredQueueIsSentByTheNextLoad()
    {
        FavoritesProvider favorites;
        favorites.restore({m_places[0]}, {{m_places[0], true}});
        QVERIFY(favorites.offline());
        QCOMPARE(favorites.ids(), QStringList{m_places[0]});
        CoreTest::await(favorites.loadAsync());
        QCOMPARE(stored(), QStringList{m_places[0]});
        QVERIFY(favorites.pending().isEmpty());
        QVERIFY(!favorites.offline());
    }

    void failedLoadKeepsTheSet()
    {
        FavoritesProvider favorites;
        CoreTest::await(favorites.toggleAsync(m_places[0]));
        m_server.stop();
        CoreTest::await(favorites.loadAsync());
        QCOMPARE(favorites.ids(), QStringList{m_places[0]});
        QVERIFY(favorites.offline());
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
