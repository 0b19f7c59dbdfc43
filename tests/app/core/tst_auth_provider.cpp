// The session store against the real kolavia-server.
#include "CoreTest.h"
#include "PropertySignals.h"

#include "TestServer.h"
#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/AppStrings.h"
#include "core/TokenStore.h"
#include "providers/SessionRecord.h"
#include "providers/AuthProvider.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

namespace {

// Every account these tests register or sign in with uses this password; the refusal tests send a
// different literal on purpose.
const QString password = QStringLiteral("secret pass");

// GET /me with whatever token is stored: the user's id, or the failure's text.
QCoro::Task<QString> meOrFailure()
{
    // Any exception from the request is caught, not only ApiError, so the caller always gets one
    // string: the user's id on success or the failure's text, and tests compare either against
    // what they expect.
    try {
        // Sent with whatever token TokenStore holds at this moment; tests swap the stored token
        // before calling to check an old, new, invalid or absent one.
        const ApiResponse me = co_await ApiClient::instance().get(QStringLiteral("/me"));
        // An answer without a string "id" gives an empty string.
        co_return me.body.toObject().value(QLatin1String("id")).toString();
    } catch (...) {
        // The failure is turned into text with English AppStrings; the tests compare the result
        // with texts such as "Jeton invalide ou expiré" and "Non authentifié".
        co_return ApiClient::errorMessage(std::current_exception(), AppStrings(QStringLiteral("en")));
    }
}

QString whoAmI()
{
    // Blocks in CoreTest::await until the coroutine finishes, so the slots can compare the result
    // directly.
    return CoreTest::await(meOrFailure());
}

}   // namespace

// Each slot builds its own AuthProvider. What carries over between slots is the server, the stored
// token and the session record on the device, and init() resets the last two.
class TestAuthProvider : public QObject
{
    Q_OBJECT

    TestServer m_server;
    // Registered in initTestCase, so every slot that signs in depends on that registration having
    // succeeded.
    QString m_email;   // an account made once for the whole run

    // On success login also stores a token, which loginSignsIn checks through
    // CoreTest::storedToken.
    bool signIn(AuthProvider& auth) { return CoreTest::await(auth.login(m_email, password)); }

    // What the session lifecycle keeps on the device beside the token of a signed-in user.
    static void keepRecordOf(const AuthProvider& auth)
    {
        // Dereferences auth.user(), so call it only after a successful sign-in. The record is what
        // tryAutoLogin falls back on when the backend cannot be reached.
        QVERIFY(SessionRecord::write(SessionRecord{*auth.user(), {QStringLiteral("mont-febe")}, {}}));
    }

private Q_SLOTS:
    // Runs once before all slots: a clean device, a running server, ApiClient aimed at it, and the
    // shared account registered.
    void initTestCase()
    {
        CoreTest::startClean();
        // On failure the server's own error text is printed with the check.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // The base URL is given with a trailing slash.
        CoreTest::useBackend(m_server.baseUrl() + QStringLiteral("/"));
        // A fresh address, so registering it cannot fail as already taken.
        m_email = CoreTest::uniqueEmail("awa");
        AuthProvider auth;
        // Registered with no preferences; loginSignsIn relies on that when it expects an empty
        // list.
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Awa Mballa"), m_email, password, {})));
    }

    void init()
    {
        // Several slots stop the server, and some never restart it
        // (loginWithoutServerCannotReachIt). This brings it back before each slot.
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
        // Each slot starts signed out, with neither a token nor a record for tryAutoLogin to use.
        CoreTest::await(TokenStore::remove());
        SessionRecord::remove();
    }

    void registerSignsIn()
    {
        AuthProvider auth;
        // From here on, each change signal of the provider is counted under its property name.
        PropertySignals changes(&auth);
        const QString email = CoreTest::uniqueEmail("binam");
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Binam Eto"), email, password,
                                                 {QStringLiteral("food"), QStringLiteral("art")})));
        // loading changes twice (on, then off) while each user field changes once. avatar stays
        // empty, so it is absent.
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"signedIn", 1}, {"loading", 2}, {"userId", 1},
                                                       {"fullName", 1}, {"email", 1}, {"preferences", 1}}));
        QVERIFY(auth.signedIn());
        QVERIFY(!auth.loading());
        QCOMPARE(auth.fullName(), QStringLiteral("Binam Eto"));
        QCOMPARE(auth.email(), email);
        QCOMPARE(auth.preferences(), (QStringList{"food", "art"}));
        QVERIFY(auth.avatar().isEmpty());
        // A successful call leaves no error message.
        QVERIFY(!auth.errorMessage(AppStrings()));
        // /me, sent with the token registration stored, answers with the same id, so the stored
        // token is a working one.
        QCOMPARE(whoAmI(), auth.userId());
    }

    void registerWithATakenEmailFails()
    {
        AuthProvider auth;
        PropertySignals changes(&auth);
        // The shared account's address in capitals: the server refuses it as taken, so addresses
        // are compared without regard to case.
        QVERIFY(!CoreTest::await(auth.registerUser(QStringLiteral("Other"), m_email.toUpper(), password, {})));
        // A failed registration toggles only loading; no user field changes.
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"loading", 2}}));
        QVERIFY(!auth.signedIn());
        QVERIFY(!auth.loading());
        // The same failure reads in the language of the AppStrings passed in.
        QCOMPARE(auth.errorMessage(AppStrings(QStringLiteral("fr"))), std::optional<QString>(QStringLiteral("Cet email est déjà utilisé")));
        QCOMPARE(auth.errorMessage(AppStrings(QStringLiteral("en"))), std::optional<QString>(QStringLiteral("Email already registered")));
        // Nothing is stored when registration fails.
        QVERIFY(!CoreTest::storedToken());
    }

    void loginSignsIn()
    {
        AuthProvider auth;
        PropertySignals changes(&auth);
        QVERIFY(signIn(auth));
        // Unlike registration there is no "preferences" change, because the shared account has
        // none.
        QCOMPARE(changes.counts(),
                 (QMap<QString, int>{{"signedIn", 1}, {"loading", 2}, {"userId", 1}, {"fullName", 1}, {"email", 1}}));
        QCOMPARE(auth.email(), m_email);
        QCOMPARE(auth.fullName(), QStringLiteral("Awa Mballa"));
        QVERIFY(auth.preferences().isEmpty());
        QVERIFY(CoreTest::storedToken());
        QCOMPARE(whoAmI(), auth.userId());
    }

    void loginRefusals_data()
    {
        QTest::addColumn<QString>("email");
        // An empty e-mail stands for the shared account, which loginRefusals then tries with a
        // wrong password.
        QTest::newRow("wrong password") << QString();
        QTest::newRow("unknown e-mail") << CoreTest::uniqueEmail("nobody");
    }

    void loginRefusals()
    {
        QFETCH(QString, email);
        AuthProvider auth;
        PropertySignals changes(&auth);
        // Both rows send the same wrong password; only the address differs.
        QVERIFY(!CoreTest::await(auth.login(email.isEmpty() ? m_email : email, QStringLiteral("wrong password"))));
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"loading", 2}}));
        QVERIFY(!auth.signedIn());
        // A wrong password and an unknown address give the very same text.
        QCOMPARE(auth.errorMessage(AppStrings(QStringLiteral("fr"))), std::optional<QString>(QStringLiteral("Email ou mot de passe invalide")));
        QCOMPARE(auth.errorMessage(AppStrings(QStringLiteral("en"))), std::optional<QString>(QStringLiteral("Invalid email or password")));
    }

    void loginWithoutServerCannotReachIt()
    {
        // Stopped for this slot only; the next init() restarts it.
        m_server.stop();
        AuthProvider auth;
        QVERIFY(!signIn(auth));
        // A server that cannot be reached maps to cannotReachServer, not to a refusal.
        QCOMPARE(auth.errorMessage(AppStrings(QStringLiteral("fr"))), std::optional<QString>(AppStrings(QStringLiteral("fr")).cannotReachServer()));
    }

    void tryAutoLoginWithAConfirmedToken()
    {
        AuthProvider first;
        // The first provider leaves a valid token in TokenStore, and the second one starts from
        // it.
        QVERIFY(signIn(first));
        AuthProvider auth;
        PropertySignals changes(&auth);
        QVERIFY(CoreTest::await(auth.tryAutoLogin()));
        // Only the user fields change; tryAutoLogin does not toggle loading, and preferences stay
        // empty for this account.
        QCOMPARE(changes.names(), (QStringList{"email", "fullName", "signedIn", "userId"}));
        QCOMPARE(auth.user(), first.user());
    }

    void tryAutoLoginWithARejectedTokenForgetsIt()
    {
        AuthProvider first;
        QVERIFY(signIn(first));
        // The record holds a real user, so the test isolates what happens when only the token is
        // bad.
        keepRecordOf(first);
        // Replaces the stored token with one the server refuses.
        CoreTest::await(TokenStore::write(QStringLiteral("not-a-token")));
        AuthProvider auth;
        PropertySignals changes(&auth);
        QVERIFY(!CoreTest::await(auth.tryAutoLogin()));
        // A refused token changes no property.
        QCOMPARE(changes.counts(), (QMap<QString, int>{}));
        QVERIFY(!auth.signedIn());
        // A token the server has rejected is dropped, and the session record goes with it.
        QVERIFY(!CoreTest::storedToken());
        QVERIFY(!SessionRecord::read());
    }

    // Without the user's record on the device there is nothing to show offline: the login screen, the
    // token kept for a start with the backend.
    void tryAutoLoginWithoutServerKeepsTheToken()
    {
        AuthProvider first;
        QVERIFY(signIn(first));
        const std::optional<QString> token = CoreTest::storedToken();
        m_server.stop();

        AuthProvider offline;
        PropertySignals changes(&offline);
        // No record on the device, so nothing can be shown offline: tryAutoLogin fails and changes
        // no property.
        QVERIFY(!CoreTest::await(offline.tryAutoLogin()));
        QCOMPARE(changes.counts(), (QMap<QString, int>{}));
        // An unreachable backend is not a refusal, so the token is kept as it was.
        QCOMPARE(CoreTest::storedToken(), token);

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        AuthProvider online;
        // The same kept token works once the server answers again.
        QVERIFY(CoreTest::await(online.tryAutoLogin()));
        QCOMPARE(online.email(), m_email);
        QVERIFY(!online.offline());
    }

    void tryAutoLoginWithoutServerSignsInFromTheRecord()
    {
        AuthProvider first;
        QVERIFY(signIn(first));
        keepRecordOf(first);
        const std::optional<QString> token = CoreTest::storedToken();
        m_server.stop();

        AuthProvider auth;
        // With a record and no server, tryAutoLogin succeeds from the record and marks the session
        // offline.
        QVERIFY(CoreTest::await(auth.tryAutoLogin()));
        QVERIFY(auth.offline());
        QCOMPARE(auth.user(), first.user());
        // The token is kept while it cannot be checked.
        QCOMPARE(CoreTest::storedToken(), token);
        // Still out of reach: nothing changes, nothing is forgotten.
        QVERIFY(!CoreTest::await(auth.confirmSession()));
        // confirmSession fails while the server is still down, but the session stays signed in and
        // offline.
        QVERIFY(auth.signedIn() && auth.offline());
        QCOMPARE(CoreTest::storedToken(), token);

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // Once the server answers, confirmSession accepts the kept token and clears the offline
        // flag.
        QVERIFY(CoreTest::await(auth.confirmSession()));
        QVERIFY(auth.signedIn());
        QVERIFY(!auth.offline());
        QCOMPARE(auth.email(), m_email);
    }

    void offlineSessionRefusedOnceTheServerAnswersSignsOut()
    {
        AuthProvider first;
        QVERIFY(signIn(first));
        keepRecordOf(first);
        // A refused token with a valid record: offline, tryAutoLogin cannot check the token, so it
        // succeeds from the record alone.
        CoreTest::await(TokenStore::write(QStringLiteral("not-a-token")));
        m_server.stop();
        AuthProvider auth;
        QVERIFY(CoreTest::await(auth.tryAutoLogin()));

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // The server now refuses the token, so confirmSession signs out and removes both the token
        // and the record.
        QVERIFY(!CoreTest::await(auth.confirmSession()));
        QVERIFY(!auth.signedIn());
        QVERIFY(!auth.offline());
        QVERIFY(!CoreTest::storedToken());
        QVERIFY(!SessionRecord::read());
    }

    void tryAutoLoginWithoutServerIgnoresADamagedRecord()
    {
        AuthProvider first;
        QVERIFY(signIn(first));
        QFile record(SessionRecord::filePath());
        QVERIFY(record.open(QIODevice::WriteOnly));
        // Truncated JSON written straight over the record file.
        record.write(R"({"user": {"id": "u-1", "full_name": "Awa")");
        record.close();
        m_server.stop();

        AuthProvider auth;
        // A record that cannot be read counts as none, so the offline start fails.
        QVERIFY(!CoreTest::await(auth.tryAutoLogin()));
        QVERIFY(!auth.signedIn());
        // The token survives, because the server never refused it.
        QVERIFY(CoreTest::storedToken());
    }

    void updateAvatarRotatesTheToken()
    {
        AuthProvider auth;
        QVERIFY(signIn(auth));
        const std::optional<QString> oldToken = CoreTest::storedToken();
        // Counting starts after sign-in, so only the avatar update's own changes are seen.
        PropertySignals changes(&auth);

        QVERIFY(CoreTest::await(auth.updateAvatar(QStringLiteral("lion"))));
        QCOMPARE(changes.counts(), (QMap<QString, int>{{"avatar", 1}, {"avatarEmoji", 1}}));
        QCOMPARE(auth.avatar(), QStringLiteral("lion"));
        // avatarEmoji follows from the avatar key; both change once.
        QCOMPARE(auth.avatarEmoji(), QStringLiteral("🦁"));
        const std::optional<QString> newToken = CoreTest::storedToken();
        // A successful update stores a new token that differs from the old one.
        QVERIFY(newToken && newToken != oldToken);
        QCOMPARE(whoAmI(), auth.userId());

        // The server refuses the token from before the update, so the update has replaced it on
        // the server too.
        CoreTest::await(TokenStore::write(*oldToken));
        QCOMPARE(whoAmI(), QStringLiteral("Jeton invalide ou expiré"));
        // Puts the working token back in the store.
        CoreTest::await(TokenStore::write(*newToken));
    }

    void updateAvatarFailureChangesNothing()
    {
        AuthProvider auth;
        QVERIFY(signIn(auth));
        // With a refused token the update request fails.
        CoreTest::await(TokenStore::write(QStringLiteral("not-a-token")));
        PropertySignals changes(&auth);
        QVERIFY(!CoreTest::await(auth.updateAvatar(QStringLiteral("car"))));
        QCOMPARE(changes.counts(), (QMap<QString, int>{}));
        // A failed update leaves the session signed in with its fields as they were.
        QVERIFY(auth.signedIn());
        QCOMPARE(auth.email(), m_email);
    }

    void logoutSendsTheNextRequestWithoutToken()
    {
        AuthProvider auth;
        QVERIFY(signIn(auth));
        keepRecordOf(auth);
        PropertySignals changes(&auth);
        CoreTest::await(auth.logoutAsync());
        const QMap<QString, int> counts = changes.counts();
        // Each of the four user fields changes exactly once.
        for (const char* property : {"signedIn", "userId", "fullName", "email"})
            QCOMPARE(counts.value(QLatin1String(property)), 1);
        // Logout does not go through loading.
        QVERIFY(!counts.contains(QStringLiteral("loading")));
        QVERIFY(!auth.signedIn());
        QVERIFY(auth.fullName().isEmpty());
        QVERIFY(!CoreTest::storedToken());
        QVERIFY(!SessionRecord::read());
        // The next request goes out with no token at all, so the server answers with a text other
        // than the invalid-token one seen after rotation.
        QCOMPARE(whoAmI(), QStringLiteral("Non authentifié"));
    }

    void logoutEndsTheSessionOnTheServer()
    {
        AuthProvider auth;
        QVERIFY(signIn(auth));
        // Copied before logout, because logout clears the store.
        const QString token = *CoreTest::storedToken();
        CoreTest::await(auth.logoutAsync());
        // refusalCodeOf sends the old token explicitly, so this checks the server side and not the
        // local store.
        QCOMPARE(refusalCodeOf(token), ApiError::Code::InvalidToken);
    }

    // Offline the device signs out at once; the token stops working once the backend is heard again.
    void logoutOfflineRevokesTheTokenWhenTheServerAnswers()
    {
        AuthProvider auth;
        QVERIFY(signIn(auth));
        const QString token = *CoreTest::storedToken();
        m_server.stop();
        // Offline, logout still completes locally: signed out, no stored token.
        CoreTest::await(auth.logoutAsync());
        QVERIFY(!auth.signedIn());
        QVERIFY(!CoreTest::storedToken());

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // Retried for up to 10 s while the revocation reaches the server in the background.
        QTRY_COMPARE_WITH_TIMEOUT(refusalCodeOf(token), ApiError::Code::InvalidToken, 10000);
        // Once sent, the pending revocation list is emptied.
        QTRY_COMPARE(CoreTest::await(TokenStore::readRevocations()), QStringList());
    }

    // The app closed before the backend was heard: the next run tells it, once, then forgets the token.
    void aSignOutTheBackendMissedIsSentByTheNextRun()
    {
        // Declared outside the block so it survives the provider's destruction.
        QString token;
        {
            // The block's end destroys the provider, like an app that closes before the server
            // answers.
            AuthProvider auth;
            QVERIFY(signIn(auth));
            token = *CoreTest::storedToken();
            m_server.stop();
            CoreTest::await(auth.logoutAsync());
        }
        // The missed sign-out is kept on the device as one pending revocation.
        QCOMPARE(CoreTest::await(TokenStore::readRevocations()), QStringList{token});
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // Restarting the server alone revokes nothing; the token still works until a run sends the
        // revocation.
        QCOMPARE(refusalCodeOf(token), ApiError::Code::None);

        AuthProvider nextRun;
        // A new provider sends the pending revocations on request.
        CoreTest::await(nextRun.resumeRevocations());
        QCOMPARE(refusalCodeOf(token), ApiError::Code::InvalidToken);
        QCOMPARE(CoreTest::await(TokenStore::readRevocations()), QStringList());
    }

private:
    // What the backend answers GET /me sent with this token: None when it is accepted.
    static ApiError::Code refusalCodeOf(const QString& token)
    {
        // An explicit bearer token, used in place of the stored one.
        ApiClient::RequestOptions options;
        options.bearer = token;
        // waitForFailure gives a null exception_ptr when the request succeeds.
        const std::exception_ptr failure =
            CoreTest::waitForFailure(ApiClient::instance().get(QStringLiteral("/me"), {}, options));
        try {
            // Only an ApiError yields a code; any other exception escapes from this function.
            if (failure)
                std::rethrow_exception(failure);
        } catch (const ApiError& error) {
            return error.code();
        }
        return ApiError::Code::None;
    }
};

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestAuthProvider)
#include "tst_auth_provider.moc"
