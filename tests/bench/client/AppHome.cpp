/*
 * Gives a launched client app a home folder of its own, with config, data, cache and runtime
 * subfolders, and the environment variables that point the app at them. The constructor builds the
 * folders, environment() hands the paths to whoever starts the app, and storeToken() drops a
 * sign-in token where the app looks for it. If m_dir is not valid, the constructor creates
 * nothing.
 */
#include "AppHome.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

AppHome::AppHome()
{
    if (!m_dir.isValid())
        return;
    for (const char* folder : {"config", "data", "cache", "runtime"})
        QDir().mkpath(path(QLatin1String(folder)));
    // The runtime folder is left readable only by its owner, as the XDG base directory rules
    // expect of XDG_RUNTIME_DIR.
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
    const QString folder = path(QStringLiteral("data/kolavia"));
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the token only on commit(), so the app
    // never reads a half-written token.
    QSaveFile file(folder + QStringLiteral("/token"));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(token.toUtf8());
    return file.commit();
}
