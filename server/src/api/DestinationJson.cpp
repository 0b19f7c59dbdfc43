/*
 * Turns a stored place into its JSON object, choosing each translatable text by the requested
 * language, and extends that object into a recommendation with its score and localised reasons.
 */
#include "api/DestinationJson.h"

#include <boost/json/value_from.hpp>

namespace {

template <class T>
boost::json::value orNull(const std::optional<T>& value)
{
    // An empty optional becomes JSON null rather than being left out, so the key is present either
    // way.
    return value ? boost::json::value(*value) : boost::json::value(nullptr);
}

// A reader who asks for English gets a place's English text where it has one, else its French text.
bool showsEnglish(Language language, const std::optional<std::string>& english)
{
    // An English text that is present but empty counts as missing, so the French one is shown
    // instead.
    return language == Language::english && english && !english->empty();
}

} // namespace

boost::json::object destinationJson(const DestinationRecord& place, Language language)
{
    // For history the optional itself is chosen, so a place with neither text answers null.
    return {
        {"id", place.id},
        {"name", place.name},
        {"quartier", place.quartier},
        {"category", place.category},
        {"description", showsEnglish(language, place.descriptionEn) ? *place.descriptionEn : place.description},
        {"tags", boost::json::value_from(place.tags)},
        {"image", place.image},
        {"images", boost::json::value_from(place.images)},
        {"avg_price_fcfa", place.avgPriceFcfa},
        {"best_time", showsEnglish(language, place.bestTimeEn) ? *place.bestTimeEn : place.bestTime},
        {"popularity", place.popularity},
        {"lat", place.lat},
        {"lng", place.lng},
        {"founded_year", orNull(place.foundedYear)},
        {"history", orNull(showsEnglish(language, place.historyEn) ? place.historyEn : place.history)},
        {"maps_url", orNull(place.mapsUrl)},
    };
}

boost::json::object recommendationJson(const RecommendationScorer::Scored& scored, Language language)
{
    boost::json::object json = destinationJson(scored.place, language);
    json["score"] = scored.score;
    // Each reason is written as plain text in the request's language, in the order the scorer
    // gave.
    boost::json::array reasons;
    for (const LocalizedText& reason : scored.reasons)
        reasons.emplace_back(reason.in(language));
    json["reasons"] = std::move(reasons);
    return json;
}
