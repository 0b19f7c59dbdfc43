#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A fresh HOME and XDG folders for one run of the app: no stored settings, no session, no keyring
// (the session bus is switched off, so a stored session is the 0600 token file the app falls back to).
class AppHome
{
public:
    AppHome();

    bool isValid() const { return m_dir.isValid(); }
    // The variables that put the app in this home.
    QMap<QString, QString> environment() const;
    // Stores a session token where the app reads it at start; false when it could not be written.
    bool storeToken(const QString& token) const;
    // Stores the signed-in user's record the app keeps beside the token (session.json), as an offline
    // start reads it; false when it could not be written.
    bool storeSessionRecord(const QByteArray& json) const;

private:
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    bool writePrivate(const QString& name, const QByteArray& bytes) const;

    QTemporaryDir m_dir;
};
