/*
 * Checks ApiConstants against a backend URL set in the environment before any test runs. Trailing
 * slashes are dropped and the value is read once. Image paths resolve against the URL and web
 * links hang off its /app/ path. Chat socket URLs map https to wss and http to ws, with the token
 * percent-encoded in the query.
 */
#include "core/ApiConstants.h"

#include <QTest>

class TestApiConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // initTestCase runs before every test function, so the first read of the base URL sees this
    // value. Both trailing slashes are expected to be removed.
    void initTestCase() { qputenv("KOLAVIA_API_URL", "https://api.kolavia.test//"); }

    void baseUrlComesFromTheEnvironmentWithoutTrailingSlash()
    {
        QCOMPARE(ApiConstants::baseUrl(), QStringLiteral("https://api.kolavia.test"));
        qputenv("KOLAVIA_API_URL", "https://elsewhere.test");
        // Changing the variable after the first read does not change the result.
        QCOMPARE(ApiConstants::baseUrl(), QStringLiteral("https://api.kolavia.test"));   // read once
    }

    void resolveImageUrl_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading slash") << "/uploads/a.jpg" << "https://api.kolavia.test/uploads/a.jpg";
        // A missing leading slash is added, an empty path stays empty instead of becoming the
        // base, and full http or https URLs are returned unchanged.
        QTest::newRow("no leading slash") << "uploads/a.jpg" << "https://api.kolavia.test/uploads/a.jpg";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("full https") << "https://cdn.other.test/p.png" << "https://cdn.other.test/p.png";
        QTest::newRow("full http") << "http://cdn.other.test/p.png" << "http://cdn.other.test/p.png";
    }

    void resolveImageUrl()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(ApiConstants::resolveImageUrl(path), expected);
    }

    void links()
    {
        QCOMPARE(ApiConstants::webAppUrl(), QStringLiteral("https://api.kolavia.test/app/"));
        // Destination and itinerary links are hash routes under the web app: "#/d/" and "#/i/"
        // followed by the id.
        QCOMPARE(ApiConstants::destinationLink(QStringLiteral("d42")), QStringLiteral("https://api.kolavia.test/app/#/d/d42"));
        QCOMPARE(ApiConstants::itineraryLink(QStringLiteral("7")), QStringLiteral("https://api.kolavia.test/app/#/i/7"));
    }

    void chatSocketUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https becomes wss") << "https://api.kolavia.test" << "abc" << "wss://api.kolavia.test/ws/chat?token=abc";
        QTest::newRow("http becomes ws") << "http://127.0.0.1:8000" << "abc" << "ws://127.0.0.1:8000/ws/chat?token=abc";
        // Characters with a meaning in URLs are escaped: "+" becomes %2B, "/" becomes %2F and "="
        // becomes %3D. An empty token leaves "token=" with nothing after it.
        QTest::newRow("plus escaped") << "https://api.kolavia.test" << "a+b/c=" << "wss://api.kolavia.test/ws/chat?token=a%2Bb%2Fc%3D";
        QTest::newRow("no token") << "https://api.kolavia.test" << "" << "wss://api.kolavia.test/ws/chat?token=";
    }

    void chatSocketUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        QCOMPARE(ApiConstants::chatSocketUrl(token, base), expected);
    }

    void chatSocketUrlUsesTheBackend()
    {
        // Without a base argument, the base URL from the environment is used, so its https scheme
        // gives wss.
        const QUrl url(ApiConstants::chatSocketUrl(QStringLiteral("t")));
        QCOMPARE(url.scheme(), QStringLiteral("wss"));
        QCOMPARE(url.host(), QStringLiteral("api.kolavia.test"));
        QCOMPARE(url.path(), QStringLiteral("/ws/chat"));
    }
};

// Runs without a GUI, since only strings are checked.
QTEST_GUILESS_MAIN(TestApiConstants)
#include "tst_api_constants.moc"
