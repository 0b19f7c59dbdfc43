// The start-up sequence: its minimum duration, and the first screen it picks against the real server.
#include "CoreTest.h"
#include "ManualClock.h"

#include "TestServer.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "screens/BootstrapState.h"
#include "screens/OnboardingScreenState.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A step result that is ready as soon as the task is run, so the sequence never waits on it.
QCoro::Task<bool> answer(bool value)
{
    co_return value;
}

// Starts the sequence and waits for it to leave the loading screen.
void runToEnd(BootstrapState& bootstrap)
{
    // Real time, because the sequence under test runs its own steps.
    QElapsedTimer clock;
    clock.start();
    bootstrap.start();
    // Polls every 5 ms for up to 20 s; if it is still loading, it returns anyway and the caller's
    // screen check fails.
    while (bootstrap.screen() == QLatin1String("loading") && clock.elapsed() < 20000)
        QTest::qWait(5);
}

// Lets everything already due run, without moving the clock.
void settle()
{
    // Only dispatches what is already queued; a ManualClock never moves by itself.
    QCoreApplication::processEvents();
}

}   // namespace

// Drives BootstrapState with a ManualClock and step functions; its three steps here are the work,
// the session check and the onboarding flag, each answering through a coroutine.
class TestBootstrapState : public QObject
{
    Q_OBJECT

    TestServer m_server;
    QString m_email;
    const QString m_password = QStringLiteral("secret pass");

    void storeOnboardingSeen()
    {
        QVERIFY(CoreTest::await(OnboardingScreenState::markSeen()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText()));
        m_email = CoreTest::uniqueEmail("boot");
        AuthProvider auth;
        // The account the "valid" row of firstScreen signs in with.
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Boot Test"), m_email, m_password, {})));
    }

    // Clears the device before each slot, so the token and the onboarding flag come only from the
    // row being run.
    void init() { CoreTest::startClean(); }

    void fastWorkStillTakesTheMinimum()
    {
        ManualClock clock;
        BootstrapState bootstrap;
        bootstrap.setClock(clock);
        // The work ends at once, the session check answers not signed in, and the onboarding flag
        // answers seen, so the first screen is login.
        bootstrap.setSteps({[&] { return clock.sleepFor(0ms); }, [] { return answer(false); },
                            [] { return answer(true); }});
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        bootstrap.start();
        // Lets the zero-length sleep of the work step finish.
        clock.advance(0ms);
        settle();
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        // Only the minimum remains pending: 900 ms from the start.
        QCOMPARE(clock.pendingDelays(), QList<qint64>{900});
        // 899 ms is not enough; one more millisecond reaches 900 and shows login.
        clock.advance(899ms);
        settle();
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        clock.advance(1ms);
        QTRY_COMPARE(bootstrap.screen(), QStringLiteral("login"));
    }

    // The 900 ms run during the work, not after it.
    void slowWorkIsNotLengthenedByTheMinimum()
    {
        ManualClock clock;
        BootstrapState bootstrap;
        bootstrap.setClock(clock);
        bootstrap.setSteps({[&] { return clock.sleepFor(3000ms); }, [] { return answer(false); },
                            [] { return answer(true); }});
        bootstrap.start();
        // The work waits 3000 ms; at 2999 it is still loading, at 3000 it is done.
        clock.advance(2999ms);
        settle();
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        clock.advance(1ms);
        QTRY_COMPARE(bootstrap.screen(), QStringLiteral("login"));
        // No delay is pending: the 900 ms ran out during the work, so nothing is added after it.
        QVERIFY(clock.pendingDelays().isEmpty());
    }

    // Work that ends in the middle of the minimum waits out only the rest of it.
    void workInsideTheMinimumWaitsForTheRest()
    {
        ManualClock clock;
        BootstrapState bootstrap;
        bootstrap.setClock(clock);
        bootstrap.setSteps({[&] { return clock.sleepFor(600ms); }, [] { return answer(false); },
                            [] { return answer(true); }});
        bootstrap.start();
        clock.advance(600ms);
        settle();
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        // Work of 600 ms leaves 900 − 600 = 300 ms of the minimum to wait.
        QCOMPARE(clock.pendingDelays(), QList<qint64>{300});
        clock.advance(300ms);
        QTRY_COMPARE(bootstrap.screen(), QStringLiteral("login"));
    }

    // A first frame that comes late (a slow window system) starts the minimum again; a later frame does not.
    void theMinimumCountsFromTheLoadersFirstFrame()
    {
        ManualClock clock;
        BootstrapState bootstrap;
        bootstrap.setClock(clock);
        bootstrap.setSteps({[&] { return clock.sleepFor(0ms); }, [] { return answer(false); },
                            [] { return answer(true); }});
        bootstrap.start();
        clock.advance(300ms);
        settle();
        // The first frame at 300 ms starts the minimum again, making the end 300 + 900 = 1200 ms;
        // the frame at 700 ms changes nothing.
        bootstrap.loaderShown();
        clock.advance(400ms);
        bootstrap.loaderShown();
        clock.advance(200ms);
        settle();
        // At 900 ms the original minimum would have ended, yet it is still loading; the end is now
        // at 1200.
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        clock.advance(299ms);
        settle();
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        clock.advance(1ms);
        QTRY_COMPARE(bootstrap.screen(), QStringLiteral("login"));
    }

    // A window drawn for the first time after the minimum has run out (a loaded machine) still shows
    // its loader for the whole minimum, counted from that frame.
    void frameAfterTheMinimumStillGetsTheWholeMinimum()
    {
        ManualClock clock;
        BootstrapState bootstrap;
        bootstrap.setClock(clock);
        // In this mode the sequence does not finish before the loader's first frame has been
        // shown.
        bootstrap.setWaitsForLoaderFrame(true);
        bootstrap.setSteps({[&] { return clock.sleepFor(0ms); }, [] { return answer(false); },
                            [] { return answer(true); }});
        bootstrap.start();
        clock.advance(0ms);
        settle();
        clock.advance(1500ms);
        settle();
        // 1500 ms with no frame: still loading, although the minimum has long passed.
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        // The frame at 1500 ms sets the end to 2400 ms; 2399 is still loading, and 20 ms more goes
        // past the end.
        bootstrap.loaderShown();
        clock.advance(899ms);
        settle();
        QCOMPARE(bootstrap.screen(), QStringLiteral("loading"));
        clock.advance(20ms);
        QTRY_COMPARE(bootstrap.screen(), QStringLiteral("login"));
    }

    void startsOnlyOnce()
    {
        int loads = 0;
        ManualClock clock;
        BootstrapState bootstrap;
        bootstrap.setClock(clock);
        // No minimum, so only the 50 ms of work decides when it ends.
        bootstrap.setMinimumDuration(0);
        bootstrap.setSteps({[&] { ++loads; return clock.sleepFor(50ms); }, [] { return answer(false); },
                            [] { return answer(true); }});
        bootstrap.start();
        // A second start while running is ignored.
        bootstrap.start();
        clock.advance(50ms);
        QTRY_COMPARE(bootstrap.screen(), QStringLiteral("login"));
        // A start after the end is ignored too; loads counts how many times the work step ran.
        bootstrap.start();
        clock.advance(1000ms);
        settle();
        QCOMPARE(loads, 1);
    }

    void closedViewStopsAfterTheSettings()
    {
        bool sessionChecked = false;
        ManualClock clock;
        // On the heap, so that it can be deleted while its first step is still waiting.
        auto* bootstrap = new BootstrapState;
        bootstrap->setClock(clock);
        bootstrap->setSteps({[&] { return clock.sleepFor(100ms); }, [&] { sessionChecked = true; return answer(true); },
                             [] { return answer(true); }});
        bootstrap->start();
        // Deleted during the 100 ms work step; the clock and the flag the steps use by reference
        // outlive it.
        delete bootstrap;
        clock.advance(100ms);
        settle();
        // Goes well past both the work and the minimum; the session step must still never run.
        clock.advance(1100ms);
        settle();
        QVERIFY(!sessionChecked);
    }

    void firstScreen_data()
    {
        // "valid" signs in first, "rejected" stores a token the server refuses, and empty stores
        // none.
        QTest::addColumn<QString>("token");   // "valid", "rejected" or none
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("flagRead");
        // With no confirmed session, the flag is read and chooses between onboarding and login.
        QTest::newRow("no token, flag absent") << QString() << false << "onboarding" << true;
        QTest::newRow("no token, flag set") << QString() << true << "login" << true;
        // A confirmed session goes home without reading the onboarding flag.
        QTest::newRow("confirmed token") << "valid" << false << "home" << false;
        QTest::newRow("rejected token, flag absent") << "rejected" << false << "onboarding" << true;
        QTest::newRow("rejected token, flag set") << "rejected" << true << "login" << true;
    }

    void firstScreen()
    {
        QFETCH(QString, token);
        QFETCH(bool, onboardingSeen);
        QFETCH(QString, screen);
        QFETCH(bool, flagRead);
        if (token == QLatin1String("valid")) {
            AuthProvider auth;
            QVERIFY(CoreTest::await(auth.login(m_email, m_password)));
        } else if (token == QLatin1String("rejected")) {
            // The server refuses this stored token.
            CoreTest::await(TokenStore::write(QStringLiteral("stale")));
        }
        if (onboardingSeen)
            storeOnboardingSeen();

        AuthProvider auth;
        SettingsProvider settings;
        BootstrapState bootstrap;
        bootstrap.setAuth(&auth);
        bootstrap.setSettings(&settings);
        bootstrap.setMinimumDuration(0);
        bool read = false;
        // The first two steps are left empty, and the checks on auth.signedIn show that the
        // session step then goes through the AuthProvider given above. Only the flag read is
        // replaced, to record whether it ran.
        bootstrap.setSteps({{}, {}, [&] {
                                read = true;
                                return OnboardingScreenState::hasBeenSeen();
                            }});
        runToEnd(bootstrap);
        QCOMPARE(bootstrap.screen(), screen);
        // read is false only for home: a confirmed session skips the onboarding flag.
        QCOMPARE(read, flagRead);
        QCOMPARE(bootstrap.loggedIn(), screen == QLatin1String("home"));
        // The provider's own state agrees with the screen the sequence picked.
        QCOMPARE(auth.signedIn(), bootstrap.loggedIn());
    }

    void onboardingLeadsToLogin()
    {
        // No AuthProvider or settings are set, and after init() the device is clean, so the
        // sequence picks onboarding.
        BootstrapState bootstrap;
        bootstrap.setMinimumDuration(0);
        runToEnd(bootstrap);
        QCOMPARE(bootstrap.screen(), QStringLiteral("onboarding"));
        QVERIFY(bootstrap.showOnboarding());
        QSignalSpy changes(&bootstrap, &BootstrapState::changed);
        // Finishing onboarding emits changed once and switches the screen to login.
        bootstrap.onboardingFinished();
        QCOMPARE(changes.count(), 1);
        QVERIFY(bootstrap.onboardingDone());
        QCOMPARE(bootstrap.screen(), QStringLiteral("login"));
    }

    void storedLanguageIsLoaded()
    {
        // The stored language is English.
        QSettings().setValue(QStringLiteral("language_code"), QStringLiteral("en"));
        SettingsProvider settings;
        // Until the sequence runs, the loading message is in French, so the SettingsProvider
        // constructor has not applied the stored language.
        QCOMPARE(settings.s().loadingMessage(), QStringLiteral("En route vers Yaoundé…"));
        BootstrapState bootstrap;
        bootstrap.setSettings(&settings);
        bootstrap.setMinimumDuration(0);
        runToEnd(bootstrap);
        // Running the sequence applies the stored language.
        QCOMPARE(settings.s().loadingMessage(), QStringLiteral("On the way to Yaoundé…"));
    }
};

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBootstrapState)
#include "tst_bootstrap_state.moc"
