// Network pictures: the shared cache's eviction order, and the loader's attempts and waits against a
// loopback peer that fails on demand.
#include "CoreTest.h"
#include "RawHttpServer.h"

#include "core/AppConstants.h"
#include "services/ImageByteCache.h"
#include "services/ImageClient.h"
#include "services/NetworkImageLoader.h"
#include "services/NetworkImageProvider.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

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

QString key(int i)
{
    return QStringLiteral("https://img.test/%1.jpg").arg(i);
}

}   // namespace

class TestNetworkImage : public QObject
{
    Q_OBJECT

    RawHttpServer m_peer;
    QHash<QByteArray, int> m_failuresLeft;   // by path: answers 500 this many times, then the picture
    int m_unique = 0;

    // A URL no earlier test has loaded, so the shared cache does not have it.
    QString freshUrl(const char* name, int failures)
    {
        const QByteArray path = "/media/" + QByteArray(name) + "-" + QByteArray::number(++m_unique) + ".png";
        m_failuresLeft.insert(path, failures);
        return m_peer.baseUrl() + QString::fromLatin1(path);
    }

    QList<qint64> requestTimesOf(const QString& url) const
    {
        QList<qint64> times;
        const QByteArray path = QUrl(url).path().toLatin1();
        for (const RawHttpServer::Request& request : m_peer.requests()) {
            if (request.target() == path)
                times.append(request.receivedMs);
        }
        return times;
    }

private Q_SLOTS:
    void initTestCase()
    {
        CoreTest::startClean();
        QVERIFY(m_peer.listen());
        CoreTest::useBackend(QStringLiteral("https://api.kolavia.test"));
        // A stored session token must never travel with a picture request.
        CoreTest::await(TokenStore::write(QStringLiteral("secret-token")));
        m_peer.setResponder([this](const RawHttpServer::Request& request) {
            const QByteArray path = request.target();
            if (path.startsWith("/empty"))
                return RawHttpServer::Reply{RawHttpServer::answer(200, "image/png", {})};
            int& failures = m_failuresLeft[path];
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
        QCOMPARE(cache.get(key(0)), std::optional<QByteArray>("0"));   // now the most recent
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
        cache.insert(key(0), "new");   // replaced, and now the most recent
        QCOMPARE(cache.size(), 3);
        cache.insert(key(3), "3");
        QVERIFY(!cache.get(key(1)));
        QCOMPARE(cache.get(key(0)), std::optional<QByteArray>("new"));
    }

    void failsTwiceThenSucceeds()
    {
        const QString url = freshUrl("twice", 2);
        NetworkImageLoader loader;
        loader.setUrl(url);
        QCOMPARE(loader.status(), QStringLiteral("loading"));
        QTRY_COMPARE_WITH_TIMEOUT(loader.status(), QStringLiteral("success"), 10000);
        QCOMPARE(loader.attempts(), 2);
        QCOMPARE(loader.source(), NetworkImageLoader::sourceFor(url));
        QVERIFY(loader.source().startsWith(QStringLiteral("image://netcache/")));

        // 600 ms after the first failure, 1200 ms after the second: about 1.8 s of waiting.
        const QList<qint64> times = requestTimesOf(url);
        QCOMPARE(times.size(), 3);
        QVERIFY2(times[1] - times[0] >= 590, qPrintable(QString::number(times[1] - times[0])));
        QVERIFY2(times[2] - times[1] >= 1190, qPrintable(QString::number(times[2] - times[1])));
        QVERIFY2(times[1] - times[0] < times[2] - times[1], "the second wait is the longer one");

        QCOMPARE(m_peer.lastHeader("User-Agent"), QByteArray("KolaviaVuredar/1.0 (+https://api.kolavia.test)"));
        QVERIFY(m_peer.lastHeader("Authorization").isEmpty());
        QCOMPARE(ImageByteCache::instance().get(url), std::optional(pngBytes()));
    }

    void alwaysFailingEndsFailedAndRetryRunsAFullCycle()
    {
        const QString url = freshUrl("never", -1);
        NetworkImageLoader loader;
        loader.setUrl(url);
        QTRY_COMPARE_WITH_TIMEOUT(loader.status(), QStringLiteral("failed"), 10000);
        QCOMPARE(loader.attempts(), 3);
        QCOMPARE(requestTimesOf(url).size(), 3);
        QVERIFY(loader.source().isEmpty());

        loader.retry();
        QCOMPARE(loader.status(), QStringLiteral("loading"));
        QCOMPARE(loader.attempts(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(loader.status(), QStringLiteral("failed"), 10000);
        QCOMPARE(requestTimesOf(url).size(), 6);
    }

    void newUrlDuringAWaitAbandonsTheOldLoad()
    {
        const QString first = freshUrl("abandoned", 1);
        const QString second = freshUrl("second", 0);
        NetworkImageLoader loader;
        QSignalSpy changes(&loader, &NetworkImageLoader::changed);
        loader.setUrl(first);
        QTRY_COMPARE(loader.attempts(), 1);   // now waiting 600 ms
        loader.setUrl(second);
        QCOMPARE(loader.attempts(), 0);
        QTRY_COMPARE(loader.status(), QStringLiteral("success"));
        QCOMPARE(loader.source(), NetworkImageLoader::sourceFor(second));

        // Long past the abandoned wait: the old picture is never asked for or shown.
        QTest::qWait(1000);
        QCOMPARE(requestTimesOf(first).size(), 1);
        QCOMPARE(loader.source(), NetworkImageLoader::sourceFor(second));
        QVERIFY(!ImageByteCache::instance().get(first));
    }

    void loaderGoneDuringAWait()
    {
        const QString url = freshUrl("gone", 1);
        auto loader = std::make_unique<NetworkImageLoader>();
        loader->setUrl(url);
        QTRY_COMPARE(loader->attempts(), 1);
        loader.reset();
        QTest::qWait(900);
        QCOMPARE(requestTimesOf(url).size(), 1);
    }

    void cachedPictureShowsAtOnce()
    {
        const QString url = freshUrl("cached", 0);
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
        loader.componentComplete();
        QCOMPARE(loader.status(), QStringLiteral("failed"));
    }

    void emptyBodyIsAFailure()
    {
        m_peer.clearRequests();
        NetworkImageLoader loader;
        loader.setUrl(m_peer.baseUrl() + QStringLiteral("/empty.png"));
        QTRY_COMPARE_WITH_TIMEOUT(loader.status(), QStringLiteral("failed"), 10000);
        QCOMPARE(m_peer.requestCount(), 3);
    }

    void providerDecodesTheCachedBytes()
    {
        const QString url = QStringLiteral("https://img.test/a b?x=1&y=%2F");
        ImageByteCache::instance().insert(url, pngBytes());
        NetworkImageProvider provider;
        QSize size;
        const QString id = NetworkImageLoader::sourceFor(url).mid(QStringLiteral("image://netcache/").size());
        const QImage image = provider.requestImage(id, &size, QSize());
        QCOMPARE(image.size(), QSize(4, 3));
        QCOMPARE(size, QSize(4, 3));
        QVERIFY(provider.requestImage(QStringLiteral("https%3A%2F%2Fimg.test%2Fmissing"), &size, QSize()).isNull());
    }
};

QTEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"
