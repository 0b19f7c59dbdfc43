/*
 * Helpers shared by catalogue tests: pulling results and ids out of answers, loading the seed
 * places once from the seed file of default Settings, a reference great-circle distance, the
 * expected key list of a destination, and the texts a place should show in each language so
 * answers can be compared with them.
 */
#include "Catalogue.h"

#include "core/Settings.h"
#include "db/SeedCatalogue.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace catalogue_test {

boost::json::array resultsOf(const HttpAnswer& answer)
{
    // at() throws if the answer lacks "results", and as_array() throws if it is not an array.
    return answer.json().at("results").as_array();
}

std::vector<std::string> idsOf(const HttpAnswer& answer)
{
    std::vector<std::string> ids;
    for (const auto& place : resultsOf(answer))
        ids.emplace_back(place.at("id").as_string());
    return ids;
}

const std::vector<DestinationRecord>& seedPlaces()
{
    // Read once on first use and shared by every later call.
    static const std::vector<DestinationRecord> places = SeedCatalogue::read(Settings{}.seedFile);
    return places;
}

const DestinationRecord& seedPlace(const std::string& id)
{
    const auto& places = seedPlaces();
    const auto it = std::find_if(places.begin(), places.end(), [&](const auto& place) { return place.id == id; });
    // An unknown id throws rather than returning a missing record.
    if (it == places.end())
        throw std::out_of_range("no seed place " + id);
    return *it;
}

double referenceDistanceKm(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double toRadians = 3.14159265358979323846 / 180;
    // Haversine formula with angles in radians; a is the square of half the chord length between
    // the points.
    const double a = std::pow(std::sin((lat2 - lat1) * toRadians / 2), 2)
                   + std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians)
                         * std::pow(std::sin((lng2 - lng1) * toRadians / 2), 2);
    // Earth radius of 6371 km; equal points give a of 0 and a distance of 0.
    return 2 * 6371 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

const std::vector<std::string>& destinationKeys()
{
    // The 16 keys expected on a destination in answers.
    static const std::vector<std::string> keys{
        "id", "name", "quartier", "category", "description", "tags", "image", "images", "avg_price_fcfa",
        "best_time", "popularity", "lat", "lng", "founded_year", "history", "maps_url"};
    return keys;
}

boost::json::object textsShown(const DestinationRecord& place, Language language)
{
    const auto pick = [&](const std::optional<std::string>& french, const std::optional<std::string>& english) {
        // English is shown only when asked for and present and non-empty; otherwise the French
        // text, and null when French is missing too.
        const bool inEnglish = language == Language::english && english && !english->empty();
        const std::optional<std::string>& shown = inEnglish ? english : french;
        return shown ? boost::json::value(*shown) : boost::json::value(nullptr);
    };
    return {{"description", pick(place.description, place.descriptionEn)},
            {"best_time", pick(place.bestTime, place.bestTimeEn)},
            {"history", pick(place.history, place.historyEn)}};
}

boost::json::object textsOf(const boost::json::value& answered)
{
    const boost::json::object& place = answered.as_object();
    // Copies the same three keys from an answered place, throwing if any is missing, so the result
    // can be compared with textsShown.
    return {{"description", place.at("description")}, {"best_time", place.at("best_time")},
            {"history", place.at("history")}};
}

} // namespace catalogue_test
