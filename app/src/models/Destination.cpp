/*
 * Builds a Destination from one backend JSON object through the typed readers of JsonFields, which
 * throw ParseError on a wrong type. It exposes the optional members to QML as QVariants that stay
 * empty when the value is unset. The open-now estimate is handed to OpenNowRule together with the
 * best-time text.
 */
#include "models/Destination.h"

#include "core/ApiConstants.h"
#include "core/AppConstants.h"
#include "models/JsonFields.h"
#include "models/OpenNowRule.h"

Destination Destination::fromJson(const QJsonObject& json)
{
    Destination place;
    // Only id and name are required. Any other member that is absent or null takes the default
    // given on its line: a missing category becomes "attraction", and a missing lat or lng becomes
    // the app's default position.
    place.id = JsonFields::requiredString(json, "id");
    place.name = JsonFields::requiredString(json, "name");
    place.quartier = JsonFields::stringOr(json, "quartier", QString());
    place.category = JsonFields::stringOr(json, "category", QStringLiteral("attraction"));
    place.description = JsonFields::stringOr(json, "description", QString());
    place.tags = JsonFields::stringList(json, "tags");
    place.image = JsonFields::stringOr(json, "image", QString());
    place.images = JsonFields::stringList(json, "images");
    place.avgPriceFcfa = JsonFields::truncatedIntOr(json, "avg_price_fcfa", 0);
    place.bestTime = JsonFields::stringOr(json, "best_time", QString());
    place.popularity = JsonFields::truncatedIntOr(json, "popularity", 0);
    place.reasons = JsonFields::stringList(json, "reasons");
    place.lat = JsonFields::numberOr(json, "lat", AppConstants::defaultLat);
    place.lng = JsonFields::numberOr(json, "lng", AppConstants::defaultLng);
    // The value is truncated toward zero, so 1884.9 gives 1884. A number outside the int range
    // throws instead of wrapping.
    place.foundedYear = JsonFields::optionalTruncatedInt(json, "founded_year");
    place.history = JsonFields::optionalString(json, "history");
    place.mapsUrl = JsonFields::optionalString(json, "maps_url");
    // Recommendations carry a score and nearby places a distance: checked, not kept.
    JsonFields::requireNumberIfPresent(json, "score");
    // The returned value is thrown away; only the type check, and the ParseError it can raise,
    // matters.
    JsonFields::requireNumberIfPresent(json, "distance_km");
    return place;
}

bool Destination::isLikelyOpenNow(const QDateTime& now) const
{
    return OpenNowRule::isLikelyOpen(bestTime, now);
}

bool Destination::isLikelyOpenNow() const
{
    // Uses the device's current local date and time.
    return isLikelyOpenNow(QDateTime::currentDateTime());
}

QString Destination::imageUrl() const
{
    return ApiConstants::resolveImageUrl(image);
}

QVariant Destination::foundedYearValue() const
{
    // An unset optional gives an invalid QVariant, so QML can tell "unknown" from a real value
    // such as 0.
    return foundedYear ? QVariant(*foundedYear) : QVariant();
}

QVariant Destination::historyValue() const
{
    return history ? QVariant(*history) : QVariant();
}

QVariant Destination::mapsUrlValue() const
{
    return mapsUrl ? QVariant(*mapsUrl) : QVariant();
}
