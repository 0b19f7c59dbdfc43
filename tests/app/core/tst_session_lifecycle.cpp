// What the app does with its stores when a session starts and ends, on the real kolavia-server: a
// sign-in by registration or by a stored session loads them; a start without the server shows what the
// device kept and catches up once the server answers; a sign-out leaves nothing of the user for the
// next one, not even the late failure of a favourite toggle or a toggle still waiting for the server.
#include "CoreTest.h"

#include "TestServer.h"
#include "root/KolaviaApp.h"
#include "providers/SessionRecord.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "screens/DestinationDetailState.h"
#include "services/LiveConnection.h"
#include "TestPictures.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <QTest>

class TestSessionLifecycle : public QObject
{
    Q_OBJECT

    TestServer m_server;
    const QString m_password = QStringLiteral("secret pass");

    // The lifecycle's own favourites load may still be on its way: a newer load overtakes it, so what
    // follows starts from the set the backend holds.
    static void settleFavorites(KolaviaApp& app) { CoreTest::await(app.favorites()->loadAsync()); }

    static void waitForStores(KolaviaApp& app)
    {
        QTRY_VERIFY(!app.destinations()->destinations().isEmpty());
        QTRY_VERIFY(!app.destinations()->recommendations().isEmpty());
        QTRY_VERIFY(!app.destinations()->loading() && !app.destinations()->loadingRecommendations());
        settleFavorites(app);
    }

    // The recommendations the backend gives the signed-in user, fetched apart from the app.
    static QList<Destination> recommendationsOfTheSignedInUser()
    {
        DestinationProvider own;
        CoreTest::await(own.loadRecommendationsAsync());
        return own.recommendations();
    }

    static void verifyEmpty(KolaviaApp& app)
    {
        DestinationProvider* destinations = app.destinations();
        QVERIFY(app.favorites()->ids().isEmpty());
        QVERIFY(destinations->destinations().isEmpty());
        QVERIFY(destinations->visibleDestinations().isEmpty());
        QVERIFY(destinations->recommendations().isEmpty());
        QVERIFY(destinations->q().isEmpty());
        QVERIFY(!destinations->category());
        QVERIFY(!destinations->filtersActive());
        QVERIFY(!destinations->loading());
        QVERIFY(!destinations->loadingRecommendations());
        QVERIFY(!destinations->hasError());
        QVERIFY(!destinations->isOffline());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText())); }

    void init()
    {
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
        CoreTest::await(TokenStore::remove());
        SessionRecord::remove();
    }

    void signOutLeavesNothingForTheNextUser()
    {
        KolaviaApp app(nullptr);
        QVERIFY(CoreTest::await(app.auth()->registerUser(QStringLiteral("Awa Mballa"), CoreTest::uniqueEmail("awa"),
                                                         m_password, {QStringLiteral("food")})));
        waitForStores(app);
        QCOMPARE(app.destinations()->recommendations(), recommendationsOfTheSignedInUser());
        const QString favorite = app.destinations()->destinations().first().id;
        CoreTest::await(app.favorites()->toggleAsync(favorite));
        QCOMPARE(app.favorites()->ids(), QStringList{favorite});
        SearchArgs museums;
        museums.q = QStringLiteral("mus");
        museums.category = QStringLiteral("museum");
        museums.maxPrice = 5000;
        CoreTest::await(app.destinations()->search(museums));
        app.destinations()->setOpenNowOnly(true);
        app.destinations()->setUserLocation(3.86, 11.52);

        // Answers still on their way when the session ends: with the backend gone, each one fails.
        m_server.stop();
        QCoro::Task<> removing = app.favorites()->toggleAsync(favorite);
        QCoro::Task<> searching = app.destinations()->search(SearchArgs{});
        QCoro::Task<> recommending = app.destinations()->loadRecommendationsAsync();
        QCoro::Task<> signingOut = app.auth()->logoutAsync();
        QVERIFY(!app.auth()->signedIn());   // before any of those answers could arrive
        verifyEmpty(app);
        CoreTest::await(std::move(removing));
        CoreTest::await(std::move(searching));
        CoreTest::await(std::move(recommending));
        CoreTest::await(std::move(signingOut));
        verifyEmpty(app);
        QVERIFY(!SessionRecord::read());

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        QVERIFY(CoreTest::await(app.auth()->registerUser(QStringLiteral("Jean Abena"), CoreTest::uniqueEmail("jean"),
                                                         m_password, {})));
        waitForStores(app);
        QVERIFY(app.favorites()->ids().isEmpty());
        QCOMPARE(app.destinations()->recommendations(), recommendationsOfTheSignedInUser());
        QVERIFY(app.destinations()->q().isEmpty());
        QVERIFY(!app.destinations()->category());
        QVERIFY(!app.destinations()->filtersActive());
        QCOMPARE(app.destinations()->visibleDestinations(), app.destinations()->destinations());
    }

    void storedSessionLoadsTheStoresAtStart()
    {
        QString favorite;
        {
            KolaviaApp first(nullptr);
            QVERIFY(CoreTest::await(first.auth()->registerUser(QStringLiteral("Binam Eto"),
                                                               CoreTest::uniqueEmail("binam"), m_password, {})));
            waitForStores(first);
            favorite = first.destinations()->destinations().last().id;
            CoreTest::await(first.favorites()->toggleAsync(favorite));
        }
        KolaviaApp app(nullptr);
        QVERIFY(CoreTest::await(app.auth()->tryAutoLogin()));
        QTRY_VERIFY(!app.destinations()->destinations().isEmpty());
        QTRY_VERIFY(!app.destinations()->recommendations().isEmpty());
        QTRY_COMPARE(app.favorites()->ids(), QStringList{favorite});
        QCOMPARE(SessionRecord::read()->favoriteIds, QStringList{favorite});
        QCOMPARE(SessionRecord::read()->user, *app.auth()->user());
    }

    // The user's record and favourites, and a favourite tapped without the server, outlive the run: the
    // next start without the server shows them, and the server hears the tap once it answers.
    void offlineStartShowsWhatTheDeviceKeptAndCatchesUp()
    {
        QString kept;
        QString tapped;
        {
            KolaviaApp first(nullptr);
            QVERIFY(CoreTest::await(first.auth()->registerUser(QStringLiteral("Ngo Bisse"),
                                                               CoreTest::uniqueEmail("ngo"), m_password, {})));
            waitForStores(first);
            kept = first.destinations()->destinations().first().id;
            tapped = first.destinations()->destinations().last().id;
            CoreTest::await(first.favorites()->toggleAsync(kept));
            m_server.stop();
            CoreTest::await(first.favorites()->toggleAsync(tapped));
            QCOMPARE(SessionRecord::read()->pendingFavorites, (QList<FavoriteChange>{{tapped, true}}));
        }

        KolaviaApp app(nullptr);
        QVERIFY(CoreTest::await(app.auth()->tryAutoLogin()));
        QVERIFY(app.auth()->offline());
        QCOMPARE(app.favorites()->ids(), (QStringList{kept, tapped}));
        QTRY_VERIFY(app.destinations()->isOffline());
        QVERIFY(!app.destinations()->destinations().isEmpty());
        QTRY_VERIFY(app.destinations()->recommendationsOffline());
        QVERIFY(!app.destinations()->hasError());

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // The first light attempt comes after the first pause, a couple of seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!app.auth()->offline(), 10000);
        QTRY_VERIFY(!app.destinations()->isOffline() && !app.destinations()->recommendationsOffline());
        QTRY_VERIFY(app.favorites()->pending().isEmpty());
        QTRY_VERIFY(!app.favorites()->offline());
        FavoritesProvider server;
        CoreTest::await(server.loadAsync());
        QCOMPARE(server.ids(), (QStringList{kept, tapped}));
        QVERIFY(SessionRecord::read()->pendingFavorites.isEmpty());
    }

    // Signing out drops the queue with the record; a record another account left behind (a run that
    // ended without signing out) is neither shown to nor sent for the next one.
    void queueNeverReachesAnotherAccount()
    {
        KolaviaApp app(nullptr);
        QVERIFY(CoreTest::await(app.auth()->registerUser(QStringLiteral("Awa Mballa"), CoreTest::uniqueEmail("awa"),
                                                         m_password, {})));
        waitForStores(app);
        const QString place = app.destinations()->destinations().first().id;
        m_server.stop();
        CoreTest::await(app.favorites()->toggleAsync(place));
        const SessionRecord left = *SessionRecord::read();
        QCOMPARE(left.pendingFavorites, (QList<FavoriteChange>{{place, true}}));
        CoreTest::await(app.auth()->logoutAsync());
        QVERIFY(!SessionRecord::read());
        QVERIFY(app.favorites()->pending().isEmpty());

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        QVERIFY(SessionRecord::write(left));
        QVERIFY(CoreTest::await(app.auth()->registerUser(QStringLiteral("Jean Abena"), CoreTest::uniqueEmail("jean"),
                                                         m_password, {})));
        waitForStores(app);
        QVERIFY(app.favorites()->ids().isEmpty());
        QVERIFY(app.favorites()->pending().isEmpty());
        QCOMPARE(SessionRecord::read()->user, *app.auth()->user());
        QVERIFY(SessionRecord::read()->pendingFavorites.isEmpty());
    }
    // Another open app of the same user (here a second favourites store on the same session) changes the
    // set: the live socket brings it here, also after an avatar change rotated the token it opened with.
    void heartsChangedInAnotherAppShowHere()
    {
        KolaviaApp app(nullptr);
        QVERIFY(CoreTest::await(app.auth()->registerUser(QStringLiteral("Eto Ndongo"), CoreTest::uniqueEmail("eto"),
                                                         m_password, {})));
        waitForStores(app);
        QTRY_VERIFY(app.live()->connected());
        const QString first = app.destinations()->destinations().at(0).id;
        const QString second = app.destinations()->destinations().at(1).id;
        FavoritesProvider elsewhere;

        CoreTest::await(elsewhere.toggleAsync(first));
        QTRY_COMPARE(app.favorites()->ids(), QStringList{first});

        QVERIFY(CoreTest::await(app.auth()->updateAvatar(QStringLiteral("lion"))));
        QTRY_VERIFY(!app.live()->connected());
        QTRY_VERIFY_WITH_TIMEOUT(app.live()->connected(), 10000);
        CoreTest::await(elsewhere.toggleAsync(second));
        QTRY_COMPARE(app.favorites()->ids(), (QStringList{first, second}));
    }

    void aPhotoAddedElsewhereReachesThePlace()
    {
        KolaviaApp app(nullptr);
        QVERIFY(CoreTest::await(app.auth()->registerUser(QStringLiteral("Ngo Bassa"), CoreTest::uniqueEmail("ngo"),
                                                         m_password, {})));
        waitForStores(app);
        QTRY_VERIFY(app.live()->connected());
        const Destination place = app.destinations()->destinations().first();
        QSignalSpy updated(app.destinations(), &DestinationProvider::placeChanged);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("added.png"));
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(TestPictures::png(QSize(64, 48), Qt::darkGreen));
        picture.close();

        DestinationDetailState otherPage;
        otherPage.setDestination(place);
        CoreTest::await(otherPage.uploadPhotoAsync(QUrl::fromLocalFile(file)));

        QTRY_COMPARE(updated.size(), 1);
        QCOMPARE(updated.first().first().toString(), place.id);
        const Destination changed = *app.destinations()->byId(place.id);
        QCOMPARE(changed.images.size(), place.images.size() + 1);
        QCOMPARE(app.destinations()->destinations().first().images, changed.images);
    }
};

QTEST_GUILESS_MAIN(TestSessionLifecycle)
#include "tst_session_lifecycle.moc"
