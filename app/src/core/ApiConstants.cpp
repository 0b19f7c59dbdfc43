/*
 * Builds backend addresses from a base URL. The base is read once from the environment or the
 * build-time default, with trailing slashes removed. The other functions append fixed paths to it
 * or swap its scheme.
 */
#include "core/ApiConstants.h"

#include <QUrl>

namespace ApiConstants {

namespace {

QString withoutTrailingSlashes(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString replaceFirst(QString text, QLatin1StringView from, QLatin1StringView to)
{
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to);
    return text;
}

}   // namespace

QString baseUrl()
{
    // Computed on the first call only, so later changes to the environment are ignored; an empty
    // or all-space value falls back to the build-time address.
    static const QString url = [] {
        const QString fromEnvironment = qEnvironmentVariable("KOLAVIA_API_URL").trimmed();
        return withoutTrailingSlashes(fromEnvironment.isEmpty() ? QStringLiteral(KOLAVIA_DEFAULT_API_URL)
                                                                : fromEnvironment);
    }();
    return url;
}

QString webAppUrl(const QString& base)
{
    return base + QStringLiteral("/app/");
}

QString resolveImageUrl(const QString& path, const QString& base)
{
    if (path.isEmpty())
        return path;
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    // "/img/a.jpg" and "img/a.jpg" both become base + "/img/a.jpg".
    if (path.startsWith(QLatin1Char('/')))
        return base + path;
    return base + QLatin1Char('/') + path;
}

QString destinationLink(const QString& id, const QString& base)
{
    return base + QStringLiteral("/app/#/d/") + id;
}

QString itineraryLink(const QString& id, const QString& base)
{
    return base + QStringLiteral("/app/#/i/") + id;
}

QString chatSocketUrl(const QString& token, const QString& base)
{
    QString url = replaceFirst(base, QLatin1StringView("https://"), QLatin1StringView("wss://"));
    url = replaceFirst(url, QLatin1StringView("http://"), QLatin1StringView("ws://"));
    // Percent-encoding keeps characters such as "&" or "+" in the token from ending or changing
    // the query.
    return url + QStringLiteral("/ws/chat?token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

}   // namespace ApiConstants
