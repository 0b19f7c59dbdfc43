// The session store and the user record against answers the real server never gives: malformed
// records, server errors and refusals, played by a loopback peer.
#include "CoreTest.h"
#include "PropertySignals.h"
#include "RawHttpServer.h"

#include "core/AppStrings.h"
#include "models/ParseError.h"
#include "models/User.h"
#include "providers/AuthProvider.h"

#include <QJsonDocument>
#include <QTest>

// Registers User with the meta-type system, which QTest::addColumn<User> needs before User can be
// a column in userFromJson_data.
Q_DECLARE_METATYPE(User)

class TestAuthAnswers : public QObject
{
    Q_OBJECT

    RawHttpServer m_peer;

private Q_SLOTS:
    // If the peer fails to start, the failed check ends the run before any test slot.
    void initTestCase() { QVERIFY(CoreTest::startCleanOn(m_peer)); }

    // Runs before every slot, so each one starts with no stored token; await blocks until the
    // removal has finished.
    void init() { CoreTest::await(TokenStore::remove()); }

    void userFromJson_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<User>("user");
        QTest::newRow("complete")
            << QByteArray(R"({"id":"u1","full_name":"Awa Mballa","email":"awa@example.test","preferences":["art","food"],"avatar":"lion"})")
            << true
            << User{"u1", "Awa Mballa", "awa@example.test", {"art", "food"}, QStringLiteral("lion")};
        QTest::newRow("no preferences, no avatar") << QByteArray(R"({"id":"1","full_name":"A","email":"a@b"})") << true
                                                   << User{"1", "A", "a@b", {}, std::nullopt};
        QTest::newRow("null preferences and avatar")
            << QByteArray(R"({"id":"1","full_name":"A","email":"a@b","preferences":null,"avatar":null})") << true
            << User{"1", "A", "a@b", {}, std::nullopt};
        // A wrong type in any field, required or optional, or a missing required field makes
        // fromJson throw ParseError, which the test takes as the invalid outcome.
        QTest::newRow("numeric id") << QByteArray(R"({"id":1,"full_name":"A","email":"a@b"})") << false << User{};
        QTest::newRow("missing email") << QByteArray(R"({"id":"1","full_name":"A"})") << false << User{};
        QTest::newRow("null name") << QByteArray(R"({"id":"1","full_name":null,"email":"a@b"})") << false << User{};
        QTest::newRow("number in preferences")
            << QByteArray(R"({"id":"1","full_name":"A","email":"a@b","preferences":["art",3]})") << false << User{};
        QTest::newRow("preferences not a list")
            << QByteArray(R"({"id":"1","full_name":"A","email":"a@b","preferences":"art"})") << false << User{};
        QTest::newRow("numeric avatar") << QByteArray(R"({"id":"1","full_name":"A","email":"a@b","avatar":2})") << false
                                        << User{};
    }

    // Read into the expected fields, written back with every key (an absent avatar as null), and read
    // again unchanged.
    void userFromJson()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, valid);
        QFETCH(User, user);
        const QJsonObject object = QJsonDocument::fromJson(record).object();
        // A valid row must get through every comparison. An invalid row must throw before
        // QVERIFY(valid) is reached, or that check fails.
        try {
            const User read = User::fromJson(object);
            QVERIFY(valid);
            QCOMPARE(read, user);
            const QJsonObject written = read.toJson();
            QCOMPARE(written.value(QStringLiteral("id")).toString(), user.id);
            QCOMPARE(written.value(QStringLiteral("full_name")).toString(), user.fullName);
            QCOMPARE(written.value(QStringLiteral("email")).toString(), user.email);
            QCOMPARE(written.value(QStringLiteral("preferences")).toVariant().toStringList(), user.preferences);
            // Even an empty preference list is written as a JSON array, not left out.
            QVERIFY(written.value(QStringLiteral("preferences")).isArray());
            QCOMPARE(written.value(QStringLiteral("avatar")),
                     user.avatar ? QJsonValue(*user.avatar) : QJsonValue(QJsonValue::Null));
            // Round trip: reading the written object again must give the same User.
            QCOMPARE(User::fromJson(written), user);
        } catch (const ParseError&) {
            QVERIFY(!valid);
        }
    }

    void userDefaults()
    {
        const User plain = User::fromJson(QJsonDocument::fromJson(R"({"id":"1","full_name":"A","email":"a@b"})").object());
        QVERIFY(plain.preferences.isEmpty());
        QVERIFY(!plain.avatar);
    }

    void tryAutoLoginWithoutTokenSendsNothing()
    {
        m_peer.setAnswer(RawHttpServer::json(200, R"({"id":"1","full_name":"A","email":"a@b"})"));
        const int before = m_peer.requestCount();
        AuthProvider auth;
        PropertySignals changes(&auth);
        // With no stored token, tryAutoLogin resolves to false without sending any request or
        // emitting any property change.
        QVERIFY(!CoreTest::await(auth.tryAutoLogin()));
        QCOMPARE(m_peer.requestCount(), before);
        QVERIFY(changes.names().isEmpty());
    }

    // Only a refusal ends the stored session; anything else keeps the token for the next start.
    void tryAutoLoginFailures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("401") << RawHttpServer::json(401, R"({"detail":"Invalid or expired token"})") << false;
        QTest::newRow("403") << RawHttpServer::json(403, R"({"detail":"Forbidden"})") << false;
        QTest::newRow("server error") << RawHttpServer::json(503, R"({"detail":"Maintenance"})") << true;
        QTest::newRow("html page") << RawHttpServer::answer(200, "text/html", "<html>portal</html>") << true;
        QTest::newRow("unreadable user") << RawHttpServer::json(200, R"({"id":7})") << true;
    }

    void tryAutoLoginFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, tokenKept);
        CoreTest::await(TokenStore::write(QStringLiteral("tok")));
        m_peer.setAnswer(answer);
        AuthProvider auth;
        PropertySignals changes(&auth);
        QVERIFY(!CoreTest::await(auth.tryAutoLogin()));
        // Every failure leaves all properties unchanged, so the UI sees no change signal.
        QVERIFY(changes.names().isEmpty());
        QVERIFY(!auth.signedIn());
        // The token is kept after the 503, the HTML page and the unreadable user, and removed only
        // after 401 and 403.
        QCOMPARE(CoreTest::storedToken().has_value(), tokenKept);
    }

    void tryAutoLoginReadsTheWholeBody()
    {
        CoreTest::await(TokenStore::write(QStringLiteral("tok")));
        m_peer.setAnswer(RawHttpServer::json(200, R"({"id":"u7","full_name":"Awa","email":"a@b","avatar":"lion"})"));
        AuthProvider auth;
        QVERIFY(CoreTest::await(auth.tryAutoLogin()));
        QCOMPARE(auth.userId(), QStringLiteral("u7"));
        // The answer has no preferences key, so they come out empty. The avatar key is turned into
        // its emoji.
        QVERIFY(auth.preferences().isEmpty());
        QCOMPARE(auth.avatarEmoji(), QStringLiteral("🦁"));
    }

    void loginAnswerWithoutToken()
    {
        m_peer.setAnswer(RawHttpServer::json(200, R"({"token_type":"bearer","user":{"id":"1","full_name":"A","email":"a@b"}})"));
        AuthProvider auth;
        PropertySignals changes(&auth);
        QVERIFY(!CoreTest::await(auth.login(QStringLiteral("a@b"), QStringLiteral("secret"))));
        // Two changes of loading, on then off, and nothing else changes when access_token is
        // missing.
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"loading", 2}}));
        QVERIFY(!auth.signedIn());
        // errorMessage takes the AppStrings to render in; this failure gives the generic message.
        QCOMPARE(auth.errorMessage(AppStrings(QStringLiteral("en"))), std::optional<QString>(AppStrings(QStringLiteral("en")).somethingWrong()));
        QVERIFY(!CoreTest::storedToken());
    }

    void loginAnswerWithUnreadableUserKeepsTheToken()
    {
        // The token in the answer stays stored even though the user record fails to parse, so
        // sign-in fails while the token remains.
        m_peer.setAnswer(RawHttpServer::json(200, R"({"access_token":"fresh","user":{"id":"1"}})"));
        AuthProvider auth;
        QVERIFY(!CoreTest::await(auth.login(QStringLiteral("a@b"), QStringLiteral("secret"))));
        QVERIFY(!auth.signedIn());
        QCOMPARE(CoreTest::storedToken(), std::optional<QString>(QStringLiteral("fresh")));
    }

    void loginSendsTheTextsAsGiven()
    {
        m_peer.setAnswer(RawHttpServer::json(200, R"({"access_token":"t","user":{"id":"1","full_name":"A","email":"a@b"}})"));
        AuthProvider auth;
        QVERIFY(CoreTest::await(auth.login(QStringLiteral("a@b"), QStringLiteral(" pass word "))));
        // The JSON body starts after the blank line that ends the HTTP headers; +4 skips the CRLF
        // pair itself.
        const QJsonObject body = QJsonDocument::fromJson(m_peer.lastRequest().mid(m_peer.lastRequest().indexOf("\r\n\r\n") + 4)).object();
        // The password goes out untrimmed, with its spaces.
        QCOMPARE(body.value(QLatin1String("password")).toString(), QStringLiteral(" pass word "));
        QCOMPARE(body.value(QLatin1String("email")).toString(), QStringLiteral("a@b"));
    }
};

QTEST_GUILESS_MAIN(TestAuthAnswers)
#include "tst_auth_answers.moc"
