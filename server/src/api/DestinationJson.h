#pragma once

#include "core/DestinationRecord.h"
#include "core/Language.h"
#include "core/RecommendationScorer.h"

#include <boost/json/object.hpp>

#include <vector>

// DESTINATION on the wire: id, name, quartier, category, description, tags, image, images,
// avg_price_fcfa, best_time, popularity, lat, lng, founded_year, history, maps_url (null when none).
// description, best_time and history are in `language` where the place has that text, else in French.
boost::json::object destinationJson(const DestinationRecord& place, Language language);

// A recommendation: the destination with its `score` and `reasons` in `language`.
boost::json::object recommendationJson(const RecommendationScorer::Scored& scored, Language language);

// {"results": [...]}
template <class Item, class ToJson>
boost::json::object resultsJson(const std::vector<Item>& items, ToJson toJson)
{
    boost::json::array results;
    results.reserve(items.size());
    for (const Item& item : items)
        results.emplace_back(toJson(item));
    return {{"results", std::move(results)}};
}
