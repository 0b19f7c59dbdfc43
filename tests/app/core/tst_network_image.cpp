// Network pictures: the shared cache's eviction order, and the loader's attempts and waits against a
// loopback peer that fails on demand, the waits on a clock the tests move.
#include "CoreTest.h"
#include "ManualClock.h"
#include "RawHttpServer.h"
#include "UnansweredListener.h"

#include "core/AppConstants.h"
#include "services/CancelToken.h"
#include "services/ImageByteCache.h"
#include "services/ImageClient.h"
#include "services/NetworkImageLoader.h"
#include "services/NetworkImageProvider.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Builds a small valid PNG in memory, 4 by 3 and filled green; the responder serves these bytes,
// and the provider test expects a 4 by 3 image, so changing the size here means changing those
// comparisons too.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives distinct cache keys for the eviction tests; the number lets a test name the i-th inserted
// entry.
QString key(int i)
{
    return QStringLiteral("https://img.test/%1.jpg").arg(i);
}

using Waits = QList<qint64>;   // milliseconds

// Runs out each wait between attempts as soon as it has begun, until the load ends; returns those waits.
Waits runWaits(NetworkImageLoader& loader, ManualClock& clock)
{
    Waits waits;
    QElapsedTimer limit;
    limit.start();
    // The 10-second real-time limit stops a loader that never leaves Loading from hanging the run;
    // the waits gathered so far are then returned, and the caller's comparison fails.
    while (loader.state() == NetworkImageLoader::Status::Loading && limit.elapsed() < 10000) {
        const Waits pending = clock.pendingDelays();
        // No wait is scheduled yet, for example while a request is still in flight, so the event
        // loop runs for a millisecond before looking again.
        if (pending.isEmpty()) {
            QTest::qWait(1);
            continue;
        }
        // Each pass records and advances only the first pending wait; advancing by exactly that
        // delay fires it, and the next pass sees whatever wait the following failure schedules.
        waits.append(pending.first());
        clock.advance(std::chrono::milliseconds(pending.first()));
    }
    return waits;
}

}   // namespace

// Loads pictures from a loopback peer whose answer depends on the request path; the per-path
// failure counts and the fresh-path counter are state shared by all tests, which run in
// declaration order after initTestCase.
class TestNetworkImage : public QObject
{
    Q_OBJECT

    RawHttpServer m_peer;
    // A negative count never runs out, so that path fails on every request; a path missing from
    // the hash reads as zero and succeeds at once.
    QHash<QByteArray, int> m_failuresLeft;   // by path: answers 500 this many times, then the picture
    // Incremented before use, so the first fresh path ends in -1.
    int m_unique = 0;

    // A URL no earlier test has loaded, so the shared cache does not have it.
    QString freshUrl(const char* name, int failures)
    {
        // The counter suffix makes each path new even when two tests pass the same name, which
        // keeps their failure counts and request logs apart.
        const QByteArray path = "/media/" + QByteArray(name) + "-" + QByteArray::number(++m_unique) + ".png";
        m_failuresLeft.insert(path, failures);
        return m_peer.baseUrl() + QString::fromLatin1(path);
    }

    // Collects the peer's receive times for requests to this URL's path, in the peer's log order;
    // the tests only count them, as the number of requests that reached the network.
    QList<qint64> requestTimesOf(const QString& url) const
    {
        QList<qint64> times;
        // Matching is by path alone, since every fresh URL points at the same peer.
        const QByteArray path = QUrl(url).path().toLatin1();
        for (const RawHttpServer::Request& request : m_peer.requests()) {
            if (request.target() == path)
                times.append(request.receivedMs);
        }
        return times;
    }

private Q_SLOTS:
    // Runs once before the other slots: the peer must listen before freshUrl reads its base URL,
    // and the responder set here serves the whole run.
    void initTestCase()
    {
        CoreTest::startClean();
        QVERIFY(m_peer.listen());
        // The User-Agent checked in failsTwiceThenSucceeds carries this backend address.
        CoreTest::useBackend(QStringLiteral("https://api.kolavia.test"));
        // A stored session token must never travel with a picture request.
        CoreTest::await(TokenStore::write(QStringLiteral("secret-token")));
        // Chooses an answer by path prefix: /empty gives 200 with no body, /silent gives no reply,
        // /slow gives the picture after 8 s, and any other path answers 500 while its failure
        // count lasts.
        m_peer.setResponder([this](const RawHttpServer::Request& request) {
            const QByteArray path = request.target();
            if (path.startsWith("/empty"))
                return RawHttpServer::Reply{RawHttpServer::answer(200, "image/png", {})};
            if (path.startsWith("/silent"))
                return RawHttpServer::Reply{};
            if (path.startsWith("/slow"))
                return RawHttpServer::Reply{RawHttpServer::answer(200, "image/png", pngBytes()), 8s};
            int& failures = m_failuresLeft[path];
            // The post-decrement tests the count before lowering it: with 2, the first two
            // requests see 2 and 1 and get 500, and the third sees 0 and gets the picture; a
            // negative count short-circuits and is never lowered.
            if (failures < 0 || failures-- > 0)
                return RawHttpServer::Reply{RawHttpServer::json(500, R"({"detail": "boom"})")};
            return RawHttpServer::Reply{RawHttpServer::answer(200, "image/png", pngBytes())};
        });
    }

    void cacheEvictsTheLeastRecentlyUsed()
    {
        ImageByteCache cache(150);
        for (int i = 0; i < 150; ++i)
            cache.insert(key(i), QByteArray::number(i));
        QCOMPARE(cache.size(), 150);
        // Reading key 0 moves it to the most recent end, so the oldest untouched entry becomes key
        // 1.
        QCOMPARE(cache.get(key(0)), std::optional<QByteArray>("0"));   // now the most recent
        // A 151st key in a cache of capacity 150 evicts exactly one entry, key 1, and the size
        // stays 150.
        cache.insert(key(150), "150");
        QCOMPARE(cache.size(), 150);
        QVERIFY(!cache.get(key(1)));
        QVERIFY(cache.get(key(0)));
        QVERIFY(cache.get(key(2)));
        QVERIFY(cache.get(key(150)));
    }

    void cacheReplacesAnEntryOfTheSameUrl()
    {
        ImageByteCache cache(3);
        cache.insert(key(0), "old");
        cache.insert(key(1), "1");
        cache.insert(key(2), "2");
        // Re-inserting a key does not grow the cache and refreshes its place; the order becomes 1,
        // 2, 0, so the next insert evicts key 1 rather than key 0.
        cache.insert(key(0), "new");   // replaced, and now the most recent
        QCOMPARE(cache.size(), 3);
        cache.insert(key(3), "3");
        QVERIFY(!cache.get(key(1)));
        QCOMPARE(cache.get(key(0)), std::optional<QByteArray>("new"));
    }

    void failsTwiceThenSucceeds()
    {
        const QString url = freshUrl("twice", 2);
        ManualClock clock;
        NetworkImageLoader loader;
        loader.setClock(clock);
        loader.setUrl(url);
        // setUrl starts the load before the event loop runs, so the status already reads loading.
        QCOMPARE(loader.status(), QStringLiteral("loading"));

        // 600 ms after the first failure, 1200 ms after the second, and no attempt before its time.
        QTRY_COMPARE(clock.pendingDelays(), Waits{600});
        QCOMPARE(loader.attempts(), 1);
        // Advancing to 1 ms short of the wait, then letting 20 ms of real time pass, checks that
        // no request goes out early; the final 1 ms releases it.
        clock.advance(599ms);
        QTest::qWait(20);
        QCOMPARE(requestTimesOf(url).size(), 1);
        clock.advance(1ms);
        QTRY_COMPARE(clock.pendingDelays(), Waits{1200});
        QCOMPARE(loader.attempts(), 2);
        QCOMPARE(requestTimesOf(url).size(), 2);
        clock.advance(1199ms);
        QTest::qWait(20);
        QCOMPARE(requestTimesOf(url).size(), 2);
        clock.advance(1ms);
        QTRY_COMPARE(loader.status(), QStringLiteral("success"));
        QCOMPARE(requestTimesOf(url).size(), 3);
        // The peer logged three requests, yet attempts still reads 2 after the success.
        QCOMPARE(loader.attempts(), 2);
        QCOMPARE(loader.source(), NetworkImageLoader::sourceFor(url));
        QVERIFY(loader.source().startsWith(QStringLiteral("image://netcache/")));

        // These are the headers of the last request the peer saw, the successful third one: a
        // fixed User-Agent, and no Authorization even though a token was stored in initTestCase.
        QCOMPARE(m_peer.lastHeader("User-Agent"), QByteArray("KolaviaVuredar/1.0 (+https://api.kolavia.test)"));
        QVERIFY(m_peer.lastHeader("Authorization").isEmpty());
        // Loaded bytes land in the process-wide cache, which is why each test asks for a fresh
        // URL.
        QCOMPARE(ImageByteCache::instance().get(url), std::optional(pngBytes()));
    }

    void alwaysFailingEndsFailedAndRetryRunsAFullCycle()
    {
        const QString url = freshUrl("never", -1);
        ManualClock clock;
        NetworkImageLoader loader;
        loader.setClock(clock);
        loader.setUrl(url);
        // Three requests with two waits between them; no wait follows the last failure, as the
        // empty pending list below confirms.
        QCOMPARE(runWaits(loader, clock), (Waits{600, 1200}));
        QCOMPARE(loader.status(), QStringLiteral("failed"));
        QCOMPARE(loader.attempts(), 3);
        QCOMPARE(requestTimesOf(url).size(), 3);
        QVERIFY(loader.source().isEmpty());
        QVERIFY(clock.pendingDelays().isEmpty());

        // retry resets attempts to zero and runs a full new cycle on the same URL, so the request
        // count reaches 6.
        loader.retry();
        QCOMPARE(loader.status(), QStringLiteral("loading"));
        QCOMPARE(loader.attempts(), 0);
        QCOMPARE(runWaits(loader, clock), (Waits{600, 1200}));
        QCOMPARE(loader.status(), QStringLiteral("failed"));
        QCOMPARE(requestTimesOf(url).size(), 6);
    }

    // The backend answers again: a picture that failed while it was out of reach is asked again by
    // itself, and one that loaded is not asked twice.
    void failedPicturesAreAskedAgainWhenTheBackendAnswers()
    {
        // Three failures outlast the three requests of a cycle, so this loader ends failed while
        // the peer's next answer for the path is the picture.
        const QString failing = freshUrl("while-offline", 3);
        const QString loaded = freshUrl("loaded", 0);
        ManualClock clock;
        NetworkImageLoader failed;
        failed.setClock(clock);
        failed.setUrl(failing);
        QCOMPARE(runWaits(failed, clock), (Waits{600, 1200}));
        QCOMPARE(failed.status(), QStringLiteral("failed"));
        // This loader has no manual clock; it succeeds on its first request, so no wait is
        // involved.
        NetworkImageLoader shown;
        shown.setUrl(loaded);
        QTRY_COMPARE(shown.status(), QStringLiteral("success"));

        // The failed loader is asked again without advancing the clock; its fourth request gets
        // the picture, and the loaded URL sees no second request.
        ImageClient::instance().retryFailed();
        QTRY_COMPARE(failed.status(), QStringLiteral("success"));
        QCOMPARE(requestTimesOf(failing).size(), 4);
        QCOMPARE(requestTimesOf(loaded).size(), 1);
        QCOMPARE(shown.status(), QStringLiteral("success"));
    }

    void newUrlDuringAWaitAbandonsTheOldLoad()
    {
        const QString first = freshUrl("abandoned", 1);
        const QString second = freshUrl("second", 0);
        ManualClock clock;
        NetworkImageLoader loader;
        loader.setClock(clock);
        loader.setUrl(first);
        QTRY_COMPARE(clock.pendingDelays(), Waits{600});
        // Changing the URL during the pending 600 ms wait resets attempts to zero and loads the
        // second URL at once.
        loader.setUrl(second);
        QCOMPARE(loader.attempts(), 0);
        QTRY_COMPARE(loader.status(), QStringLiteral("success"));
        QCOMPARE(loader.source(), NetworkImageLoader::sourceFor(second));

        // Past the abandoned wait: the old picture is never asked for or shown.
        QTRY_VERIFY(clock.pendingDelays().isEmpty());
        // The abandoned wait must already be withdrawn; advancing well past it must neither send a
        // second request for the first URL nor replace the source.
        clock.advance(1000ms);
        QTest::qWait(20);
        QCOMPARE(requestTimesOf(first).size(), 1);
        QCOMPARE(loader.source(), NetworkImageLoader::sourceFor(second));
        QVERIFY(!ImageByteCache::instance().get(first));
    }

    void loaderGoneDuringAWait()
    {
        const QString url = freshUrl("gone", 1);
        ManualClock clock;
        auto loader = std::make_unique<NetworkImageLoader>();
        loader->setClock(clock);
        loader->setUrl(url);
        QTRY_COMPARE(clock.pendingDelays(), Waits{600});
        // Destroying the loader during its wait must leave nothing that later sends the second
        // request or fills the cache.
        loader.reset();
        clock.advance(600ms);
        QTest::qWait(20);
        QCOMPARE(requestTimesOf(url).size(), 1);
        QVERIFY(!ImageByteCache::instance().get(url));
    }

    void cachedPictureShowsAtOnce()
    {
        const QString url = freshUrl("cached", 0);
        // Pre-filling the shared cache makes setUrl end in success at once, with zero attempts and
        // no request.
        ImageByteCache::instance().insert(url, pngBytes());
        NetworkImageLoader loader;
        loader.setUrl(url);
        QCOMPARE(loader.status(), QStringLiteral("success"));
        QCOMPARE(loader.attempts(), 0);
        QVERIFY(requestTimesOf(url).isEmpty());
    }

    void emptyUrlFailsWithoutARequest()
    {
        NetworkImageLoader loader;
        loader.setUrl(QString());
        QCOMPARE(loader.status(), QStringLiteral("failed"));
        // componentComplete after an empty URL leaves the status at failed.
        loader.componentComplete();
        QCOMPARE(loader.status(), QStringLiteral("failed"));
    }

    void emptyBodyIsAFailure()
    {
        // Clears the peer's log so that requestCount counts only this test; the fixed /empty path
        // would otherwise match requests from earlier rows or runs.
        m_peer.clearRequests();
        ManualClock clock;
        NetworkImageLoader loader;
        loader.setClock(clock);
        loader.setUrl(m_peer.baseUrl() + QStringLiteral("/empty.png"));
        // A 200 answer with no body counts as a failure and gets the same two waits and three
        // requests as a 500.
        QCOMPARE(runWaits(loader, clock), (Waits{600, 1200}));
        QCOMPARE(loader.status(), QStringLiteral("failed"));
        QCOMPARE(m_peer.requestCount(), 3);
    }

    // The production time-outs of a picture, waited for in real time: a port that takes no connection
    // fails after the 6 s connect time-out and the 3 s look at the port; a server that took the request is
    // given 10 s of silence, so a picture that starts coming after 8 s arrives.
    void timeOuts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("expectedMs");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("slow server") << QStringLiteral("/slow.png") << qint64(8000) << true;
        QTest::newRow("silent server") << QStringLiteral("/silent.png") << qint64(10000) << false;
        // An empty path selects the dead-link case, whose URL the test builds from the listener's
        // port.
        QTest::newRow("dead link") << QString() << qint64(9000) << false;
    }

    void timeOuts()
    {
        QFETCH(QString, path);
        QFETCH(qint64, expectedMs);
        QFETCH(bool, arrives);
        UnansweredListener deadPort;
        QString url = m_peer.baseUrl() + path;
        if (path.isEmpty()) {
            QVERIFY(deadPort.listen());
            url = QStringLiteral("http://127.0.0.1:%1/dead.png").arg(deadPort.port());
        }
        QElapsedTimer clock;
        clock.start();
        // Calls the shared client directly with a fresh cancel token, skipping the loader's
        // retries, so the elapsed time covers one request's time-out; the settled value is present
        // only when bytes arrived.
        const CoreTest::Settled<QByteArray> outcome =
            QCoro::waitFor(CoreTest::settle(ImageClient::instance().get(url, std::make_shared<CancelToken>())));
        const qint64 elapsed = clock.elapsed();

        // The elapsed milliseconds are printed when the timing check fails.
        QVERIFY2(CoreTest::endedOnTime(elapsed, expectedMs), qPrintable(QString::number(elapsed)));
        QCOMPARE(bool(outcome.value), arrives);
    }

    void providerDecodesTheCachedBytes()
    {
        // A URL with a space, a query and an encoded slash checks that the id from sourceFor maps
        // back to the same cache key.
        const QString url = QStringLiteral("https://img.test/a b?x=1&y=%2F");
        ImageByteCache::instance().insert(url, pngBytes());
        NetworkImageProvider provider;
        QSize size;
        // The provider receives only the id after the scheme and host, so the prefix is cut off
        // here before the call.
        const QString id = NetworkImageLoader::sourceFor(url).mid(QStringLiteral("image://netcache/").size());
        const QImage image = provider.requestImage(id, &size, QSize());
        QCOMPARE(image.size(), QSize(4, 3));
        QCOMPARE(size, QSize(4, 3));
        // An id for a URL that is not cached yields a null image.
        QVERIFY(provider.requestImage(QStringLiteral("https%3A%2F%2Fimg.test%2Fmissing"), &size, QSize()).isNull());
    }
};

// Creates the application object and runs the private slots in declaration order; the moc include
// supplies the meta-object code for this class.
QTEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"
