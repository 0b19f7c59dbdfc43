/*
 * Keeps the signed-in user and drives the backend session. Login and registration store the
 * returned token and user, auto-login restores a stored token and checks it with /me, and logout
 * forgets the session on the device before revoking its token. Each coroutine holds a QPointer to
 * the provider and returns early if the provider was destroyed while it waited. Revocations form a
 * queue of tokens kept through TokenStore and sent one at a time; when the backend cannot be
 * reached, a single-shot timer retries. User fields change only through setUser, which signals
 * just the fields that differ.
 */
#include "providers/AuthProvider.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/AppConstants.h"
#include "core/Avatars.h"
#include "core/NotifyingAssign.h"
#include "providers/SessionRecord.h"
#include "core/TokenStore.h"
#include "models/JsonFields.h"

#include <QJsonArray>
#include <QPointer>

namespace {

// A missing token throws ParseError here, before anything is stored.
QString accessToken(const QJsonObject& answer)
{
    return JsonFields::requiredString(answer, "access_token");
}

User userOf(const QJsonObject& answer)
{
    // Throws ParseError when "user" is absent or is not an object.
    return User::fromJson(JsonFields::requireObject(answer.value(QLatin1String("user")), "user"));
}

// An answer that opens a session: its token is stored before its user is read, because the backend
// has already opened the session (and, for an avatar change, closed the old one).
QCoro::Task<User> adoptSession(QJsonValue body)
{
    const QJsonObject answer = JsonFields::requireObject(body, "answer");
    co_await TokenStore::write(accessToken(answer));
    co_return userOf(answer);
}

// Only these end a stored session: the backend looked at the token and said no.
bool isRefusal(const std::exception_ptr& failure)
{
    // The exception is rethrown only so its type can be inspected. A null pointer falls through
    // and gives false.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        // Only 401 and 403 count as a refusal. Other statuses, such as 500, leave the stored
        // session alone.
        return error.status() == 401 || error.status() == 403;
    } catch (...) {
    }
    return false;
}

// askMe fills exactly one of the two members: the user on success, or the failure otherwise.
struct MeAnswer
{
    std::optional<User> user;
    std::exception_ptr failure;
};

QCoro::Task<MeAnswer> askMe()
{
    MeAnswer answer;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/me"));
        // A malformed /me answer ends up in failure as a ParseError, which isRefusal does not
        // count as a refusal.
        answer.user = User::fromJson(JsonFields::requireObject(response.body, "answer"));
    } catch (...) {
        answer.failure = std::current_exception();
    }
    co_return answer;
}

}   // namespace

// The timer is parented to the provider, so it is destroyed with it.
AuthProvider::AuthProvider(QObject* parent) : QObject(parent), m_revocationRetry(new QTimer(this))
{
    m_revocationRetry->setSingleShot(true);
    m_revocationRetry->setInterval(AppConstants::liveReconnectPause);
    // The returned Task is not awaited; the resend runs on its own.
    connect(m_revocationRetry, &QTimer::timeout, this, [this] { sendRevocations(); });
}

QString AuthProvider::userId() const
{
    return m_user ? m_user->id : QString();
}

QString AuthProvider::fullName() const
{
    return m_user ? m_user->fullName : QString();
}

QString AuthProvider::email() const
{
    return m_user ? m_user->email : QString();
}

QString AuthProvider::avatar() const
{
    // A user without an avatar gives an empty string, the same as no user.
    return m_user ? m_user->avatar.value_or(QString()) : QString();
}

QStringList AuthProvider::preferences() const
{
    return m_user ? m_user->preferences : QStringList();
}

QString AuthProvider::avatarEmoji() const
{
    return m_user ? emojiForAvatar(m_user->avatar).value_or(QString()) : QString();
}

QCoro::Task<bool> AuthProvider::login(QString email, QString password)
{
    return authCall(QStringLiteral("/login"),
                    QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
}

QCoro::Task<bool> AuthProvider::registerUser(QString fullName, QString email, QString password,
                                             QStringList preferences)
{
    return authCall(QStringLiteral("/register"),
                    QJsonObject{{QStringLiteral("full_name"), fullName},
                                {QStringLiteral("email"), email},
                                {QStringLiteral("password"), password},
                                {QStringLiteral("preferences"), QJsonArray::fromStringList(preferences)}});
}

QCoro::Task<bool> AuthProvider::authCall(QString path, QJsonObject body)
{
    QPointer<AuthProvider> self(this);
    // Cleared before the request, so errorMessage gives nothing while this call is in progress.
    m_lastError = nullptr;
    setLoading(true);

    std::optional<User> user;
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await ApiClient::instance().post(path, body);
        user = co_await adoptSession(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;

    // Stored whether the call succeeded or failed, so a success clears an older error.
    m_lastError = failure;
    if (user) {
        // The offline flag is cleared before setUser, so listeners of signedInChanged already see
        // a confirmed session.
        setOffline(false);
        setUser(std::move(user));
    }
    setLoading(false);
    // The failure may also be a ParseError from the answer, not only a network or HTTP error.
    co_return !failure;
}

QCoro::Task<bool> AuthProvider::tryAutoLogin()
{
    QPointer<AuthProvider> self(this);
    // With no stored token, no request is sent.
    if (!(co_await TokenStore::read()))
        co_return false;

    MeAnswer me = co_await askMe();
    if (!self)
        co_return false;
    if (me.user) {
        setOffline(false);
        setUser(std::move(me.user));
        co_return true;
    }
    if (isRefusal(me.failure)) {
        // Clears the stored record and token without touching m_user or the offline flag.
        co_await forgetSession();
        co_return false;
    }
    // Without network, on a time-out or on an unreadable answer the token may still be good: it is kept,
    // and with the user's record on the device this start goes on offline. Without a record it lands on
    // the login screen, the token kept for the next start.
    const std::optional<SessionRecord> record = SessionRecord::read();
    if (!record)
        co_return false;
    // Offline first: whoever reacts to the sign-in already knows the backend has not confirmed it.
    setOffline(true);
    setUser(record->user);
    co_return true;
}

QCoro::Task<bool> AuthProvider::confirmSession()
{
    QPointer<AuthProvider> self(this);
    // Taken before the wait, so the check below can tell whether the session changed during it.
    const QString restoredId = userId();
    MeAnswer me = co_await askMe();
    // Signed out, or signed in again, in the meantime: the answer is about a session that is over.
    if (!self || !m_offline || userId() != restoredId || restoredId.isEmpty())
        co_return false;
    if (isRefusal(me.failure)) {
        co_await endSession();
        co_return false;
    }
    // The backend still cannot be reached, so the provider stays offline and keeps the restored
    // user.
    if (ApiError::isUnreachable(me.failure))
        co_return false;
    // Any other failure, such as a server error or an unreadable answer, also leaves offline mode
    // and keeps the restored user.
    setOffline(false);
    if (me.user)
        setUser(std::move(me.user));
    co_return true;
}

QCoro::Task<bool> AuthProvider::updateAvatar(QString key)
{
    QPointer<AuthProvider> self(this);
    QUrlQuery query;
    // The key is sent as a query parameter; the request has no JSON body.
    query.addQueryItem(QStringLiteral("avatar"), key);

    std::optional<User> user;
    try {
        const ApiResponse response = co_await ApiClient::instance().patch(QStringLiteral("/me/avatar"), query);
        user = co_await adoptSession(response.body);
    } catch (...) {
        // A failure only returns false; m_lastError is not set.
        co_return false;
    }
    if (!self)
        co_return false;
    // adoptSession has already stored the new token, so the user and the token stay in step.
    setUser(std::move(user));
    co_return true;
}

QCoro::Task<> AuthProvider::logoutAsync()
{
    QPointer<AuthProvider> self(this);
    std::optional<QString> token;
    try {
        // Read before endSession removes the token, so it can still be revoked afterwards.
        token = co_await TokenStore::read();
    } catch (const TokenStore::Failure&) {
        // Nothing to revoke that can be read: the device forgets the session all the same.
    }
    if (!self)
        co_return;
    // The device signs out first, so the interface leaves the session even without a network.
    co_await endSession();
    if (!self || !token)
        co_return;
    // The token is queued and written to storage before it is sent, so a run that ends before the
    // backend answers leaves it for resumeRevocations.
    m_revocations.append(*token);
    co_await keepRevocations();
    if (self)
        co_await sendRevocations();
}

QCoro::Task<> AuthProvider::resumeRevocations()
{
    QPointer<AuthProvider> self(this);
    const QStringList kept = co_await TokenStore::readRevocations();
    if (!self || kept.isEmpty())
        co_return;
    for (const QString& token : kept) {
        // A token held both in memory and in storage is queued only once.
        if (!m_revocations.contains(token))
            m_revocations.append(token);
    }
    co_await sendRevocations();
}

QCoro::Task<> AuthProvider::keepRevocations()
{
    try {
        // A failed write is ignored; the queue in memory is still sent during this run.
        co_await TokenStore::writeRevocations(m_revocations);
    } catch (const TokenStore::Failure&) {
    }
}

QCoro::Task<> AuthProvider::endSession()
{
    QPointer<AuthProvider> self(this);
    co_await forgetSession();
    if (!self)
        co_return;
    setOffline(false);
    setUser(std::nullopt);
}

QCoro::Task<> AuthProvider::sendRevocations()
{
    // Keeps the timer and logoutAsync from running two loops at once. A token appended meanwhile
    // is still sent, because the running loop reads the same list.
    if (m_revoking)
        co_return;
    QPointer<AuthProvider> self(this);
    m_revoking = true;
    while (!m_revocations.isEmpty()) {
        ApiClient::RequestOptions options;
        // Each queued token is sent as its own bearer, not the current session's token.
        options.bearer = m_revocations.first();
        std::exception_ptr failure;
        try {
            co_await ApiClient::instance().post(QStringLiteral("/logout"), {}, options);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // Stops at the first unreachable attempt and leaves that token at the head of the queue.
        // After the pause, the timer restarts the loop from it.
        if (ApiError::isUnreachable(failure)) {
            // Cleared before the timer starts, so the timer's call can get past the guard.
            m_revoking = false;
            m_revocationRetry->start();
            co_return;
        }
        // Answered: revoked, or refused because the token no longer worked anyway.
        m_revocations.removeFirst();
    }
    // Writes the now empty queue, so the next start has nothing to resend.
    co_await keepRevocations();
    if (self)
        m_revoking = false;
}

QCoro::Task<> AuthProvider::forgetSession()
{
    // The user's record is removed at once, before the wait for the token store.
    SessionRecord::remove();
    try {
        co_await TokenStore::remove();
    } catch (const TokenStore::Failure&) {
        // Signing out still ends the session in this run.
    }
}

void AuthProvider::logout()
{
    // The Task is not awaited, so the sign-out runs on its own after this call returns.
    logoutAsync();
}

void AuthProvider::setUser(std::optional<User> user)
{
    // The old values are captured before the user is replaced, so each signal below fires only
    // when its value actually changed.
    const bool wasSignedIn = signedIn();
    const QString oldId = userId();
    const QString oldName = fullName();
    const QString oldEmail = email();
    const QString oldAvatar = avatar();
    const QStringList oldPreferences = preferences();
    const QString oldEmoji = avatarEmoji();
    m_user = std::move(user);
    // The user's own fields first: a listener of signedInChanged reads a complete user.
    if (userId() != oldId)
        Q_EMIT userIdChanged();
    if (fullName() != oldName)
        Q_EMIT fullNameChanged();
    if (email() != oldEmail)
        Q_EMIT emailChanged();
    if (avatar() != oldAvatar)
        Q_EMIT avatarChanged();
    if (preferences() != oldPreferences)
        Q_EMIT preferencesChanged();
    if (avatarEmoji() != oldEmoji)
        Q_EMIT avatarEmojiChanged();
    if (signedIn() != wasSignedIn)
        Q_EMIT signedInChanged();
}

void AuthProvider::setLoading(bool loading)
{
    assignAndNotify(this, m_loading, loading, &AuthProvider::loadingChanged);
}

void AuthProvider::setOffline(bool offline)
{
    assignAndNotify(this, m_offline, offline, &AuthProvider::offlineChanged);
}

std::optional<QString> AuthProvider::errorMessage(const AppStrings& strings) const
{
    if (!m_lastError)
        return std::nullopt;
    // The message is built from the stored exception, using the app's strings.
    return ApiClient::errorMessage(m_lastError, strings);
}
