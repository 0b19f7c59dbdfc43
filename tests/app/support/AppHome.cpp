/*
 * Builds a throwaway home inside a temporary folder for one run of the app. The constructor makes
 * the config, data, cache and runtime folders. environment() points HOME and the XDG variables at
 * them and turns the session bus off. The two store calls place a token or a session record under
 * data/kolavia through writePrivate.
 */
#include "AppHome.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

AppHome::AppHome()
{
    // Without a temporary folder nothing is created, and isValid() reports the failure.
    if (!m_dir.isValid())
        return;
    for (const char* folder : {"config", "data", "cache", "runtime"})
        QDir().mkpath(path(QLatin1String(folder)));
    // The runtime folder is restricted to its owner (0700).
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QMap<QString, QString> AppHome::environment() const
{
    return {{QStringLiteral("HOME"), m_dir.path()},
            {QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config"))},
            {QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data"))},
            {QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache"))},
            {QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime"))},
            {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:")}};
}

bool AppHome::storeToken(const QString& token) const
{
    return writePrivate(QStringLiteral("token"), token.toUtf8());
}

bool AppHome::storeSessionRecord(const QByteArray& json) const
{
    return writePrivate(QStringLiteral("session.json"), json);
}

// Owner-only, in the app's data folder, as the app writes its own.
bool AppHome::writePrivate(const QString& name, const QByteArray& bytes) const
{
    const QString folder = path(QStringLiteral("data/kolavia"));
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and renames it only on commit, so the app never reads a
    // half-written token.
    QSaveFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(bytes);
    return file.commit();
}
