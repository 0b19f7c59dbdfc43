// The backend client against a loopback peer that answers raw bytes: malformed answers, silence, refusal,
// and what goes out with each request.
#include "CoreTest.h"
#include "RawHttpServer.h"
#include "UnansweredListener.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/AppStrings.h"
#include "models/ParseError.h"
#include "providers/SettingsProvider.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

// Every test talks to m_peer, started by CoreTest::startCleanOn, and sets the answer it needs
// before it makes a request. Tests that close the peer's port listen on it again before their
// first check can end them.
class TestApiClient : public QObject
{
    Q_OBJECT

    RawHttpServer m_peer;
    // Both languages are kept so that one failure can be rendered in each and compared.
    const AppStrings m_fr{QStringLiteral("fr")};
    const AppStrings m_en{QStringLiteral("en")};

    // The GET on /me is the request that fails in most tests. The options are passed through, so a
    // test can shorten its time-outs.
    std::exception_ptr failureOfGet(ApiClient::RequestOptions options = {})
    {
        return CoreTest::waitForFailure(ApiClient::instance().get(QStringLiteral("/me"), {}, options));
    }

private Q_SLOTS:
    // A failure here stops the whole test case, because no test can run without the peer.
    void initTestCase() { QVERIFY(CoreTest::startCleanOn(m_peer)); }

    // Removing any stored token before each test keeps an Authorization header from carrying over
    // from the previous one.
    void init() { CoreTest::await(TokenStore::remove()); }

    void errorMessageOfAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        // A pointer to the static helper, so that each row reads as json(status, body).
        const auto json = &RawHttpServer::json;
        // The app decides by `code`, in the language it shows, whatever the language of the detail.
        QTest::newRow("credentials")
            << json(401, R"({"detail": "Invalid email or password", "code": "invalid_credentials"})")
            << m_fr.invalidCredentials() << m_en.invalidCredentials();
        // A French detail with a known code still gives each language's own text: the code
        // decides, not the detail.
        QTest::newRow("credentials in French")
            << json(401, R"({"detail": "Email ou mot de passe invalide", "code": "invalid_credentials"})")
            << m_fr.invalidCredentials() << m_en.invalidCredentials();
        QTest::newRow("taken e-mail in French")
            << json(409, R"({"detail": "Cet email est déjà utilisé", "code": "email_taken", "field": "email"})")
            << m_fr.emailAlreadyRegistered() << m_en.emailAlreadyRegistered();
        // The expected texts are written out here rather than taken from AppStrings.
        QTest::newRow("taken e-mail")
            << json(409, R"({"detail": "Email already registered", "code": "email_taken"})")
            << QStringLiteral("Cet email est déjà utilisé") << QStringLiteral("Email already registered");
        // Without a code, the detail is shown as sent, even when it matches a known English text.
        QTest::newRow("a known text without its code is not compared")
            << json(401, R"({"detail": "Invalid email or password"})")
            << QStringLiteral("Invalid email or password") << QStringLiteral("Invalid email or password");
        // A code the app does not map keeps the detail as the backend wrote it.
        QTest::newRow("another code keeps its detail")
            << json(422, R"({"detail": "Field 'email' must not be blank", "code": "validation", "field": "email"})")
            << QStringLiteral("Field 'email' must not be blank") << QStringLiteral("Field 'email' must not be blank");
        QTest::newRow("other detail kept as sent")
            << json(400, R"({"detail": "Trajet introuvable"})")
            << QStringLiteral("Trajet introuvable") << QStringLiteral("Trajet introuvable");
        // A JSON content type with a charset parameter is still decoded as JSON.
        QTest::newRow("detail with charset")
            << RawHttpServer::answer(403, "application/json; charset=utf-8", R"({"detail":"Not allowed"})")
            << QStringLiteral("Not allowed") << QStringLiteral("Not allowed");
        // A detail that is not a string is shown as compact JSON text, so a list of errors keeps
        // its content; 42 gives "42".
        QTest::newRow("non-string detail")
            << json(422, R"({"detail": [{"loc": ["body", "email"], "msg": "bad"}]})")
            << QStringLiteral(R"([{"loc":["body","email"],"msg":"bad"}])")
            << QStringLiteral(R"([{"loc":["body","email"],"msg":"bad"}])");
        QTest::newRow("numeric detail") << json(500, R"({"detail": 42})") << QStringLiteral("42") << QStringLiteral("42");
        // A null detail, a missing one, a body that is not an object, broken JSON and an empty
        // body all give the generic message.
        QTest::newRow("null detail") << json(500, R"({"detail": null})") << m_fr.somethingWrong() << m_en.somethingWrong();
        QTest::newRow("no detail") << json(404, R"({"error": "x"})") << m_fr.somethingWrong() << m_en.somethingWrong();
        QTest::newRow("json array body") << json(500, R"([1, 2])") << m_fr.somethingWrong() << m_en.somethingWrong();
        QTest::newRow("broken json") << json(500, R"({"detail": )") << m_fr.somethingWrong() << m_en.somethingWrong();
        // The body holds JSON-looking text, but with an HTML content type it is not read for a
        // detail.
        QTest::newRow("html body")
            << RawHttpServer::answer(502, "text/html", "<html><body>{\"detail\": \"x\"}</body></html>")
            << m_fr.somethingWrong() << m_en.somethingWrong();
        QTest::newRow("empty body") << RawHttpServer::json(500, "")
                                    << m_fr.somethingWrong() << m_en.somethingWrong();
        // Bytes without a status line fail the request and give the generic message too.
        QTest::newRow("not http") << QByteArray("garbage\r\n\r\n") << m_fr.somethingWrong() << m_en.somethingWrong();
    }

    // Each row sets the peer's answer, makes one failing GET, and renders that one exception in
    // both languages.
    void errorMessageOfAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, french);
        QFETCH(QString, english);
        m_peer.setAnswer(answer);
        const std::exception_ptr failure = failureOfGet();
        QVERIFY(failure);
        QCOMPARE(ApiClient::errorMessage(failure, m_fr), french);
        QCOMPARE(ApiClient::errorMessage(failure, m_en), english);
    }

    void statusFailureKeepsTheAnswer()
    {
        // A 409 is a failure of kind Other that still carries its status and its decoded body.
        m_peer.setAnswer(RawHttpServer::json(409, R"({"detail": "Email already registered"})"));
        const std::exception_ptr failure = failureOfGet();
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError& error) {
            QCOMPARE(error.kind(), ApiError::Kind::Other);
            QCOMPARE(error.status(), 409);
            QCOMPARE(error.body().toObject().value(QLatin1String("detail")).toString(), QStringLiteral("Email already registered"));
        }
    }

    void refusedConnectionCannotReachTheServer()
    {
        // The closed port refuses the connection. The peer listens again before any check, so that
        // a failed QVERIFY, which returns early, does not leave the port closed for the tests
        // after it.
        m_peer.close();
        const std::exception_ptr failure = failureOfGet();
        QVERIFY(m_peer.listen());
        QVERIFY(failure);
        QCOMPARE(ApiClient::errorMessage(failure, m_fr), m_fr.cannotReachServer());
        QCOMPARE(ApiClient::errorMessage(failure, m_en), m_en.cannotReachServer());
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError& error) {
            QCOMPARE(error.kind(), ApiError::Kind::ConnectionError);
        }
    }

    void silentServerIsNotAConnectionProblem()
    {
        // An empty answer means the request is read but never answered.
        m_peer.setAnswer({});
        QElapsedTimer clock;
        clock.start();
        // The time-out given makes the request give up long before the 5 s bound checked just
        // after. Silence on an open connection is of kind Other, not a connection error.
        const std::exception_ptr failure = failureOfGet({300ms, std::nullopt});
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(failure);
        QCOMPARE(ApiClient::errorMessage(failure, m_en), m_en.somethingWrong());
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError& error) {
            QCOMPARE(error.kind(), ApiError::Kind::Other);
        }
    }

    void errorsThatAreNotRequestFailures()
    {
        // Exceptions other than ApiError, any other thrown value, and a null pointer all give the
        // generic message.
        QCOMPARE(ApiClient::errorMessage(std::make_exception_ptr(ParseError("no id")), m_fr), m_fr.somethingWrong());
        QCOMPARE(ApiClient::errorMessage(std::make_exception_ptr(std::runtime_error("x")), m_en), m_en.somethingWrong());
        QCOMPARE(ApiClient::errorMessage(std::make_exception_ptr(42), m_en), m_en.somethingWrong());
        QCOMPARE(ApiClient::errorMessage(nullptr, m_fr), m_fr.somethingWrong());
    }

    void answersAreDecodedByContentType()
    {
        // A JSON content type makes the body a parsed object.
        m_peer.setAnswer(RawHttpServer::json(200, R"({"id": "u1"})"));
        ApiResponse response = CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body.toObject().value(QLatin1String("id")).toString(), QStringLiteral("u1"));

        // A text/plain body stays a string, even when it looks like JSON.
        m_peer.setAnswer(RawHttpServer::answer(201, "text/plain", R"({"id": "u1"})"));
        response = CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QCOMPARE(response.status, 201);
        QCOMPARE(response.body.toString(), QStringLiteral(R"({"id": "u1"})"));

        // A top-level JSON string decodes to the bare string, without its quotes.
        m_peer.setAnswer(RawHttpServer::json(200, R"("ok")"));
        QCOMPARE(CoreTest::await(ApiClient::instance().get(QStringLiteral("/x"))).body.toString(), QStringLiteral("ok"));
    }

    void requestsCarryTheStoredTokenOnly()
    {
        m_peer.setAnswer(RawHttpServer::json(200, "{}"));
        // With no token stored there is no Authorization header. Content-Type is application/json
        // even on a GET.
        CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QVERIFY(m_peer.lastHeader("Authorization").isEmpty());
        QCOMPARE(m_peer.lastHeader("Content-Type"), QByteArray("application/json"));

        // Each request reads the token stored at that moment, so a new token or a removal shows on
        // the next request.
        CoreTest::await(TokenStore::write(QStringLiteral("tok-1")));
        CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QCOMPARE(m_peer.lastHeader("Authorization"), QByteArray("Bearer tok-1"));

        CoreTest::await(TokenStore::write(QStringLiteral("tok-2")));
        CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QCOMPARE(m_peer.lastHeader("Authorization"), QByteArray("Bearer tok-2"));

        CoreTest::await(TokenStore::remove());
        CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QVERIFY(m_peer.lastHeader("Authorization").isEmpty());
    }

    // The backend writes its texts for people in the language the request asks for.
    void requestsCarryTheLanguageOfTheSettings()
    {
        m_peer.setAnswer(RawHttpServer::json(200, "{}"));
        // The first request shows French as the language before any setLanguage.
        SettingsProvider settings;
        CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
        QCOMPARE(m_peer.lastHeader("Accept-Language"), QByteArray("fr"));

        const QList<std::pair<QString, QByteArray>> steps{
            {QStringLiteral("en"), "en"}, {QStringLiteral("fr"), "fr"}, {QStringLiteral("de"), "en"}};
        for (const auto& [code, header] : steps) {
            settings.setLanguage(code);
            CoreTest::await(ApiClient::instance().post(QStringLiteral("/login"), QJsonObject{}));
            QCOMPARE(m_peer.lastHeader("Accept-Language"), header);
        }
        // French is set again, as it was at the start, for the tests after this one.
        settings.setLanguage(QStringLiteral("fr"));
    }

    void verbsQueriesAndBodies()
    {
        m_peer.setAnswer(RawHttpServer::json(200, "{}"));
        QUrlQuery query;
        // Spaces and the ampersand are percent-encoded: "lion & co" becomes "lion%20%26%20co".
        query.addQueryItem(QStringLiteral("avatar"), QStringLiteral("lion & co"));
        CoreTest::await(ApiClient::instance().patch(QStringLiteral("/me/avatar"), query));
        QVERIFY2(m_peer.lastRequest().startsWith("PATCH /me/avatar?avatar=lion%20%26%20co HTTP/1.1"),
                 m_peer.lastRequest().constData());

        // The JSON body is sent compact, with no spaces, at the end of the request.
        CoreTest::await(ApiClient::instance().post(QStringLiteral("/login"), QJsonObject{{"email", "a@b"}}));
        QVERIFY(m_peer.lastRequest().startsWith("POST /login HTTP/1.1"));
        QVERIFY(m_peer.lastRequest().endsWith(R"({"email":"a@b"})"));

        CoreTest::await(ApiClient::instance().put(QStringLiteral("/list"), QJsonArray{1, 2}));
        QVERIFY(m_peer.lastRequest().startsWith("PUT /list HTTP/1.1"));
        QVERIFY(m_peer.lastRequest().endsWith("[1,2]"));

        CoreTest::await(ApiClient::instance().del(QStringLiteral("/items/3")));
        QVERIFY(m_peer.lastRequest().startsWith("DELETE /items/3 HTTP/1.1"));
    }

    void multipartKeepsItsOwnContentType()
    {
        m_peer.setAnswer(RawHttpServer::json(201, R"({"url": "/uploads/x.jpg"})"));
        // The form is moved into the call. The multipart's own Content-Type, with its boundary, is
        // checked to replace application/json.
        auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="file"; filename="a.jpg")");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        file.setBody("JPEGDATA");
        form->append(file);
        const ApiResponse response = CoreTest::await(ApiClient::instance().postMultipart(QStringLiteral("/upload"), std::move(form)));
        QCOMPARE(response.status, 201);
        QVERIFY(m_peer.lastHeader("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(m_peer.lastRequest().contains("JPEGDATA"));
    }

    // The production time-outs, waited for in real time: a port that takes no connection (a dead link)
    // fails after the 10 s connect time-out and the 3 s look at the port; a server that takes the request
    // is given 15 s of silence, so one that answers after 12 s is heard.
    void defaultTimeOuts_data()
    {
        QTest::addColumn<QString>("backend");
        // With -1, the peer never answers.
        QTest::addColumn<int>("answerAfterMs");   // -1: never
        QTest::addColumn<qint64>("expectedMs");
        QTest::addColumn<int>("failureKind");     // -1: no failure
        // Silence after the request is taken ends at 15 s as Other. An answer after 12 s is still
        // received. A port that takes no connection fails at 13 s as ConnectionTimeout.
        QTest::newRow("silent server") << QStringLiteral("peer") << -1 << qint64(15000) << int(ApiError::Kind::Other);
        QTest::newRow("slow server") << QStringLiteral("peer") << 12000 << qint64(12000) << -1;
        QTest::newRow("dead link") << QStringLiteral("unanswered") << -1 << qint64(13000)
                                   << int(ApiError::Kind::ConnectionTimeout);
    }

    void defaultTimeOuts()
    {
        QFETCH(QString, backend);
        QFETCH(int, answerAfterMs);
        QFETCH(qint64, expectedMs);
        QFETCH(int, failureKind);
        // The requests of this process go to the peer's port, so the port itself stops taking connections.
        UnansweredListener unanswered;
        if (backend == QLatin1String("unanswered")) {
            // The peer lets go of its port first so that the listener can bind the same one.
            m_peer.close();
            QVERIFY2(unanswered.listen(m_peer.port()), "the peer's port could not be had with a full queue");
        }
        if (answerAfterMs >= 0) {
            // The responder sends its answer after the row's delay, on a connection the peer
            // accepted at once.
            m_peer.setResponder([answerAfterMs](const RawHttpServer::Request&) {
                return RawHttpServer::Reply{RawHttpServer::json(200, R"({"id": "u1"})"),
                                            std::chrono::milliseconds(answerAfterMs)};
            });
        } else {
            // Without an answer, the accepted request gets silence.
            m_peer.setAnswer({});
        }
        QElapsedTimer clock;
        clock.start();
        const CoreTest::Settled<ApiResponse> outcome =
            QCoro::waitFor(CoreTest::settle(ApiClient::instance().get(QStringLiteral("/me"))));
        const qint64 elapsed = clock.elapsed();
        // The peer gets its port back and the responder is cleared before any check, so a failed
        // check leaves the next row and tests with the usual peer.
        if (backend == QLatin1String("unanswered")) {
            unanswered.close();
            QVERIFY(m_peer.listen());
        }
        m_peer.setResponder({});

        // The elapsed time is printed when it is not close enough to the expected one.
        QVERIFY2(CoreTest::endedOnTime(elapsed, expectedMs), qPrintable(QString::number(elapsed)));
        // A negative kind means the request must succeed, with status 200.
        if (failureKind < 0) {
            QVERIFY(!outcome.failure);
            QCOMPARE(outcome.value->status, 200);
            return;
        }
        QVERIFY(outcome.failure);
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const ApiError& error) {
            // The kind is compared as an int, because the data column holds ints.
            QCOMPARE(int(error.kind()), failureKind);
        }
    }
};

// GUILESS runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
