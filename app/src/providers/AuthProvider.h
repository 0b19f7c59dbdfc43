#pragma once

#include "models/User.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

class AppStrings;

// The session: who is signed in, and the operations that change it (signedInChanged drives what the
// rest of the app does at sign-in and sign-out, see SessionLifecycle). A stored token is kept only
// through TokenStore, the user's record beside it in SessionRecord, so that a start without the backend
// signs in from the device (`offline`) until the backend confirms or refuses the token. Every operation
// reports success as a bool and never throws.
class AuthProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuthProvider is owned by App")

    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(QString fullName READ fullName NOTIFY fullNameChanged)
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY avatarChanged)
    Q_PROPERTY(QStringList preferences READ preferences NOTIFY preferencesChanged)
    Q_PROPERTY(QString avatarEmoji READ avatarEmoji NOTIFY avatarEmojiChanged)
    // Signed in from the record on this device; the backend has not confirmed the session yet.
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)

public:
    explicit AuthProvider(QObject* parent = nullptr);

    const std::optional<User>& user() const { return m_user; }
    bool signedIn() const { return m_user.has_value(); }
    bool loading() const { return m_loading; }
    QString userId() const;
    QString fullName() const;
    QString email() const;
    QString avatar() const;
    QStringList preferences() const;
    QString avatarEmoji() const;
    bool offline() const { return m_offline; }

    QCoro::Task<bool> login(QString email, QString password);
    QCoro::Task<bool> registerUser(QString fullName, QString email, QString password, QStringList preferences);
    // Restores the stored session; true when the backend confirms it, or when it cannot be reached and
    // the device keeps the user's record (signed in `offline`). Only a refusal (401, 403) forgets the token.
    QCoro::Task<bool> tryAutoLogin();
    // Asks the backend about a session signed in offline: true once it is confirmed (the user record
    // renewed) or the backend answered without refusing it; a refusal signs out; false while the backend
    // still cannot be reached, or after the refusal.
    QCoro::Task<bool> confirmSession();
    // The backend issues a new token with each change; the old one stops working.
    QCoro::Task<bool> updateAvatar(QString key);
    // Forgets the token, the record kept beside it and the user at once, then ends the session on the
    // backend (POST /logout) so the token stops working wherever it was copied. Offline, the token is
    // kept aside for this only (TokenStore's revocations, which outlive the run) and the revocation is
    // sent again every few seconds until the backend answers.
    QCoro::Task<> logoutAsync();
    // Sends the revocations an earlier run could not; at start.
    QCoro::Task<> resumeRevocations();
    Q_INVOKABLE void logout();

    // The text for the last failed sign-in or registration; none when the last one succeeded.
    std::optional<QString> errorMessage(const AppStrings& strings) const;

Q_SIGNALS:
    void signedInChanged();
    void loadingChanged();
    void userIdChanged();
    void fullNameChanged();
    void emailChanged();
    void avatarChanged();
    void preferencesChanged();
    void avatarEmojiChanged();
    void offlineChanged();

private:
    QCoro::Task<bool> authCall(QString path, QJsonObject body);
    // Announces each property of the user that the new one changes.
    void setUser(std::optional<User> user);
    void setLoading(bool loading);
    void setOffline(bool offline);
    static QCoro::Task<> forgetSession();
    // Signed out on the device: the token, the record and the user.
    QCoro::Task<> endSession();
    QCoro::Task<> sendRevocations();
    // Best effort: a list that cannot be stored is still sent during this run.
    QCoro::Task<> keepRevocations();

    std::optional<User> m_user;
    bool m_loading = false;
    bool m_offline = false;
    std::exception_ptr m_lastError;
    QStringList m_revocations;   // tokens signed out of while the backend could not be told
    bool m_revoking = false;
    QTimer* m_revocationRetry;
};
