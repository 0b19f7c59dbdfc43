/*
 * Reads and writes the offline catalogue copy in QSettings: two per-language arrays of places,
 * serialised by hand into one JSON object text, and a local timestamp under its own key. read
 * prefers the current two-language key and falls back to the older single-array key only when the
 * current key is absent, using that one array for both languages. A parse failure, a wrong type or
 * an unreadable place makes the whole copy absent rather than partial. Copy::matching widens an
 * offline text search by also testing each place's translation, paired by id.
 */
#include "providers/DestinationCache.h"

#include "core/AppConstants.h"
#include "core/DecimalText.h"
#include "core/LanguageCode.h"
#include "models/ParseError.h"
#include "providers/CatalogueAnswers.h"

#include <QJsonArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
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
    // An empty list gives "[]".
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonOptional(const std::optional<QString>& text)
{
    // An absent value is written as null, so the key is still present in the object.
    return text ? jsonString(*text) : QStringLiteral("null");
}

// Written by hand: QJsonDocument would sort the keys.
QString placeJson(const Destination& place)
{
    // The order of this array fixes the key order of every stored object; recommendation reasons
    // are never written.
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
        // A size above one means a member already follows the opening brace, so the next one needs
        // a comma first.
        if (json.size() > 1)
            json += QLatin1Char(',');
        json += member;
    }
    return json + QLatin1Char('}');
}

// Every element a readable place, or none.
std::optional<QList<Destination>> placesIn(const QJsonArray& array)
{
    QList<Destination> places;
    places.reserve(array.size());
    try {
        for (const QJsonValue element : array) {
            // A non-object element makes the whole array unusable instead of being skipped.
            if (!element.isObject())
                return std::nullopt;
            places.append(Destination::fromJson(element.toObject()));
        }
    } catch (const ParseError&) {
        return std::nullopt;
    }
    return places;
}

}   // namespace

const QList<Destination>& DestinationCache::Copy::in(const QString& languageCode) const
{
    return LanguageCode::isFrench(languageCode) ? french : english;
}

QList<Destination> DestinationCache::Copy::matching(const QString& foldedText, const QString& languageCode) const
{
    const QList<Destination>& shown = in(languageCode);
    // An empty query returns the shown list as it is, without building the translation lookup.
    if (foldedText.isEmpty())
        return shown;
    const QList<Destination>& other = in(LanguageCode::isFrench(languageCode) ? QStringLiteral("en")
                                                                              : QStringLiteral("fr"));
    // The pointers stay valid because `other` refers to a list inside this copy, which outlives
    // the loop.
    QHash<QString, const Destination*> otherById;
    for (const Destination& place : other)
        otherById.insert(place.id, &place);
    QList<Destination> places;
    for (const Destination& place : shown) {
        // value gives nullptr for an id missing from the other language, so such a place is
        // matched by its own texts only. E.g. a place shown as "Beach" in English and "Plage" in
        // French is found by "plage" in English mode through its French twin, and appended in its
        // English form.
        const Destination* translated = otherById.value(place.id);
        if (CatalogueAnswers::matchesText(place, foldedText)
            || (translated && CatalogueAnswers::matchesText(*translated, foldedText)))
            places.append(place);
    }
    return places;
}

std::optional<DestinationCache::Copy> DestinationCache::read()
{
    const QSettings settings;
    const QVariant value = settings.value(QLatin1String(AppConstants::offlineCacheKey));
    // A current-key value of the wrong type makes the copy absent without looking at the older
    // key.
    if (value.isValid())
        return value.typeId() == QMetaType::QString ? decodeCopy(value.toString()) : std::nullopt;
    const QVariant older = settings.value(QLatin1String(AppConstants::offlineCacheV1Key));
    if (!older.isValid() || older.typeId() != QMetaType::QString)
        return std::nullopt;
    const std::optional<QList<Destination>> places = decode(older.toString());
    if (!places)
        return std::nullopt;
    // The older single-language array serves as both languages until write replaces it.
    return Copy{*places, *places};
}

std::optional<DestinationCache::Copy> DestinationCache::decodeCopy(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Both a parse error and a top-level array, the older format, are rejected here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject languages = document.object();
    const auto language = [&](const char* key) {
        const QJsonValue value = languages.value(QLatin1String(key));
        return value.isArray() ? placesIn(value.toArray()) : std::nullopt;
    };
    std::optional<QList<Destination>> french = language(AppConstants::french);
    std::optional<QList<Destination>> english = language(AppConstants::english);
    // Both languages must be readable; one broken list discards the whole copy.
    if (!french || !english)
        return std::nullopt;
    return Copy{std::move(*french), std::move(*english)};
}

QString DestinationCache::encodeCopy(const Copy& copy)
{
    return QStringLiteral("{\"fr\":") + encode(copy.french) + QStringLiteral(",\"en\":") + encode(copy.english)
           + QLatin1Char('}');
}

std::optional<QDateTime> DestinationCache::readDate()
{
    const QVariant value = QSettings().value(QLatin1String(AppConstants::offlineCacheDateKey));
    // A missing key gives an invalid QVariant, which fails this type check too.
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
    return placesIn(document.array());
}

bool DestinationCache::write(const Copy& copy, const QDateTime& now)
{
    QSettings settings;
    // One write of the file, which is replaced whole: it holds the lists and their date, or neither.
    settings.setValue(QLatin1String(AppConstants::offlineCacheKey), encodeCopy(copy));
    settings.setValue(QLatin1String(AppConstants::offlineCacheDateKey), formatDate(now));
    // With the older key gone, read cannot fall back to it even if the current key is later
    // removed.
    settings.remove(QLatin1String(AppConstants::offlineCacheV1Key));
    // sync writes to storage now, so the status checked next reflects this write.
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
    // Written in local time with no offset, so the text shows the clock reading where it was
    // written.
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

std::optional<QDateTime> DestinationCache::parseDate(const QString& text)
{
    // ISODateWithMs reads the text formatDate writes; without an offset Qt takes it as local time,
    // so toLocalTime keeps the same clock reading.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}
