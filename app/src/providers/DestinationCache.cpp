#include "providers/DestinationCache.h"

#include "core/AppConstants.h"
#include "core/DecimalText.h"
#include "models/ParseError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

QString jsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsonStringList(const QStringList& list)
{
    QStringList items;
    items.reserve(list.size());
    for (const QString& item : list)
        items.append(jsonString(item));
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonOptional(const std::optional<QString>& text)
{
    return text ? jsonString(*text) : QStringLiteral("null");
}

// Written by hand: QJsonDocument would sort the keys.
QString placeJson(const Destination& place)
{
    const QString members[] = {
        QStringLiteral("\"id\":") + jsonString(place.id),
        QStringLiteral("\"name\":") + jsonString(place.name),
        QStringLiteral("\"quartier\":") + jsonString(place.quartier),
        QStringLiteral("\"category\":") + jsonString(place.category),
        QStringLiteral("\"description\":") + jsonString(place.description),
        QStringLiteral("\"tags\":") + jsonStringList(place.tags),
        QStringLiteral("\"image\":") + jsonString(place.image),
        QStringLiteral("\"images\":") + jsonStringList(place.images),
        QStringLiteral("\"avg_price_fcfa\":") + QString::number(place.avgPriceFcfa),
        QStringLiteral("\"best_time\":") + jsonString(place.bestTime),
        QStringLiteral("\"popularity\":") + QString::number(place.popularity),
        QStringLiteral("\"lat\":") + DecimalText::shortest(place.lat),
        QStringLiteral("\"lng\":") + DecimalText::shortest(place.lng),
        QStringLiteral("\"founded_year\":")
            + (place.foundedYear ? QString::number(*place.foundedYear) : QStringLiteral("null")),
        QStringLiteral("\"history\":") + jsonOptional(place.history),
        QStringLiteral("\"maps_url\":") + jsonOptional(place.mapsUrl),
    };
    QString json = QStringLiteral("{");
    for (const QString& member : members) {
        if (json.size() > 1)
            json += QLatin1Char(',');
        json += member;
    }
    return json + QLatin1Char('}');
}

}   // namespace

std::optional<QString> DestinationCache::readText()
{
    const QVariant value = QSettings().value(QLatin1String(AppConstants::offlineCacheKey));
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> DestinationCache::readDate()
{
    const QVariant value = QSettings().value(QLatin1String(AppConstants::offlineCacheDateKey));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return parseDate(value.toString());
}

std::optional<QList<Destination>> DestinationCache::decode(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Destination> places;
    const QJsonArray array = document.array();
    places.reserve(array.size());
    try {
        for (const QJsonValue element : array) {
            if (!element.isObject())
                return std::nullopt;
            places.append(Destination::fromJson(element.toObject()));
        }
    } catch (const ParseError&) {
        return std::nullopt;
    }
    return places;
}

bool DestinationCache::write(const QList<Destination>& places, const QDateTime& now)
{
    QSettings settings;
    // One write of the file, which is replaced whole: it holds the list and its date, or neither.
    settings.setValue(QLatin1String(AppConstants::offlineCacheKey), encode(places));
    settings.setValue(QLatin1String(AppConstants::offlineCacheDateKey), formatDate(now));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString DestinationCache::encode(const QList<Destination>& places)
{
    QStringList objects;
    objects.reserve(places.size());
    for (const Destination& place : places)
        objects.append(placeJson(place));
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString DestinationCache::formatDate(const QDateTime& dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

std::optional<QDateTime> DestinationCache::parseDate(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}
