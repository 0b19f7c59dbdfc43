// Waiting for the backend to come back, on the real kolavia-server and a clock moved by hand: pauses
// that double up to a minute, an attempt at once on a network change, and silence once not wanted.
#include "CoreTest.h"
#include "ManualClock.h"

#include "TestServer.h"
#include "core/AppConstants.h"
#include "core/BackendReachability.h"
#include "core/BackoffSchedule.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TestBackendReachability : public QObject
{
    Q_OBJECT

    TestServer m_server;

    // Lets the pause end and waits for the attempt that follows to fail and set the next pause.
    static void failOnce(ManualClock& clock, qint64 pause, qint64 nextPause)
    {
        QCOMPARE(clock.pendingDelays(), QList<qint64>{pause});
        clock.advance(std::chrono::milliseconds(pause));
        QTRY_COMPARE(clock.pendingDelays(), QList<qint64>{nextPause});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText())); }

    void scheduleDoublesUpToItsLongest()
    {
        BackoffSchedule schedule(AppConstants::reconnectFirstPause, AppConstants::reconnectLongestPause);
        QList<qint64> pauses;
        for (int i = 0; i < 8; ++i)
            pauses.append(schedule.next().count());
        QCOMPARE(pauses, (QList<qint64>{2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
        schedule.reset();
        QCOMPARE(schedule.next(), 2000ms);
    }

    void triesAfterGrowingPausesUntilTheBackendAnswers()
    {
        m_server.stop();
        ManualClock clock;
        BackendReachability reachability(clock, nullptr);
        QSignalSpy answered(&reachability, &BackendReachability::answered);
        reachability.setWanted(true);
        reachability.setWanted(true);   // already waiting: no second pause
        failOnce(clock, 2000, 4000);
        failOnce(clock, 4000, 8000);

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        clock.advance(8000ms);
        QTRY_COMPARE(answered.count(), 1);
        QVERIFY(clock.pendingDelays().isEmpty());

        // Wanted again after an answer (the reload found it gone once more): the pauses go on growing.
        m_server.stop();
        reachability.setWanted(true);
        failOnce(clock, 16000, 32000);
        // No longer wanted: silence, and the next wait starts from the first pause.
        reachability.setWanted(false);
        QVERIFY(clock.pendingDelays().isEmpty());
        reachability.setWanted(true);
        QCOMPARE(clock.pendingDelays(), QList<qint64>{2000});
        QCOMPARE(answered.count(), 1);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    }

    void networkChangeTriesAtOnce()
    {
        ManualClock clock;
        BackendReachability reachability(clock, nullptr);
        QSignalSpy answered(&reachability, &BackendReachability::answered);
        reachability.tryNow();   // not wanted: nothing, not even a pause
        QVERIFY(clock.pendingDelays().isEmpty());

        reachability.setWanted(true);
        reachability.tryNow();
        QTRY_COMPARE(answered.count(), 1);
        // The pause it cut short is gone with it.
        QVERIFY(clock.pendingDelays().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBackendReachability)
#include "tst_backend_reachability.moc"
