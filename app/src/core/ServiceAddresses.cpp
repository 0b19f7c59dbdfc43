/*
 * Finds each service address once per process from an environment variable, falling back to a
 * build-time default. Trailing slashes are trimmed so that callers can append paths. The STUN list
 * is split on commas, and blank entries are dropped.
 */
#include "core/ServiceAddresses.h"

namespace ServiceAddresses {

namespace {

QString setting(const char* environmentName, const char* builtIn)
{
    // A variable that holds only whitespace counts as unset and gives the built-in value.
    QString value = qEnvironmentVariable(environmentName).trimmed();
    if (value.isEmpty())
        value = QString::fromUtf8(builtIn);
    // Removes every trailing slash, so a value ending in "//" loses both.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

}   // namespace

QString mapStyleUrl()
{
    // Computed on the first call only; changes to the environment after that are not seen.
    static const QString url = setting("KOLAVIA_MAP_STYLE_URL", KOLAVIA_DEFAULT_MAP_STYLE_URL);
    return url;
}

QString imageryBaseUrl()
{
    static const QString url = setting("KOLAVIA_IMAGERY_URL", KOLAVIA_DEFAULT_IMAGERY_URL);
    return url;
}

QString routingBaseUrl()
{
    static const QString url = setting("KOLAVIA_ROUTING_URL", KOLAVIA_DEFAULT_ROUTING_URL);
    return url;
}

QString weatherBaseUrl()
{
    static const QString url = setting("KOLAVIA_WEATHER_URL", KOLAVIA_DEFAULT_WEATHER_URL);
    return url;
}

QStringList stunServers()
{
    static const QStringList servers = [] {
        QStringList list;
        // Entries are trimmed and blanks are dropped, so "a, ,b" gives the two entries "a" and
        // "b".
        for (const QString& entry :
             setting("KOLAVIA_STUN_SERVERS", KOLAVIA_DEFAULT_STUN_SERVERS).split(QLatin1Char(',')))
            if (!entry.trimmed().isEmpty())
                list << entry.trimmed();
        return list;
    }();
    return servers;
}

}   // namespace ServiceAddresses
