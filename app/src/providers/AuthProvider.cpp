#include "providers/AuthProvider.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/Avatars.h"
#include "core/NotifyingAssign.h"
#include "core/TokenStore.h"
#include "models/JsonFields.h"

#include <QJsonArray>
#include <QPointer>

namespace {

QString accessToken(const QJsonObject& answer)
{
    return JsonFields::requiredString(answer, "access_token");
}

User userOf(const QJsonObject& answer)
{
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

}   // namespace

AuthProvider::AuthProvider(QObject* parent) : QObject(parent)
{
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

    m_lastError = failure;
    if (user)
        setUser(std::move(user));
    setLoading(false);
    co_return !failure;
}

QCoro::Task<bool> AuthProvider::tryAutoLogin()
{
    QPointer<AuthProvider> self(this);
    if (!(co_await TokenStore::read()))
        co_return false;

    std::optional<User> user;
    bool rejected = false;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/me"));
        user = User::fromJson(JsonFields::requireObject(response.body, "answer"));
    } catch (const ApiError& error) {
        rejected = error.status() == 401 || error.status() == 403;
    } catch (...) {
    }

    if (!user) {
        // Only a refusal by the backend ends the stored session. Without network, on a time-out or on an
        // unreadable answer the token may still be good: it is kept for the next start, and this start
        // simply lands on the login screen.
        if (rejected) {
            try {
                co_await TokenStore::remove();
            } catch (const TokenStore::Failure&) {
            }
        }
        co_return false;
    }
    if (!self)
        co_return false;
    setUser(std::move(user));
    co_return true;
}

QCoro::Task<bool> AuthProvider::updateAvatar(QString key)
{
    QPointer<AuthProvider> self(this);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("avatar"), key);

    std::optional<User> user;
    try {
        const ApiResponse response = co_await ApiClient::instance().patch(QStringLiteral("/me/avatar"), query);
        user = co_await adoptSession(response.body);
    } catch (...) {
        co_return false;
    }
    if (!self)
        co_return false;
    setUser(std::move(user));
    co_return true;
}

QCoro::Task<> AuthProvider::logoutAsync()
{
    QPointer<AuthProvider> self(this);
    try {
        co_await TokenStore::remove();
    } catch (const TokenStore::Failure&) {
        // Signing out still ends the session in this run.
    }
    if (!self)
        co_return;
    setUser(std::nullopt);
}

void AuthProvider::logout()
{
    logoutAsync();
}

void AuthProvider::setUser(std::optional<User> user)
{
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

std::optional<QString> AuthProvider::errorMessage(const AppStrings& strings) const
{
    if (!m_lastError)
        return std::nullopt;
    return ApiClient::errorMessage(m_lastError, strings);
}
