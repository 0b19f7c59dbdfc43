#include "db/SearchIndex.h"

#include "core/Geo.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int nameWeight = 8;
constexpr int quartierWeight = 4;
constexpr int tagsWeight = 2;
constexpr int descriptionWeight = 1;

bool holds(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

} // namespace

std::shared_ptr<const SearchIndex> SearchIndex::load(db::Connection& connection)
{
    auto index = std::make_shared<SearchIndex>();
    const db::Rows rows = connection.query(
        "SELECT d.id, d.name, d.category, d.avg_price_fcfa, d.popularity, d.lat, d.lng, s.name, s.quartier, s.tags,"
        " s.description, s.description_en"
        " FROM destinations d JOIN destination_search s ON s.destination_id = d.id");
    index->m_places.reserve(rows.size());
    for (const db::Row& row : rows) {
        index->m_places.push_back(Place{row.text(0), row.text(1), row.text(2), row.integer(3), row.integer(4),
                                        row.real(5), row.real(6), row.text(7), row.text(8), row.text(9),
                                        row.text(10) + ' ' + row.text(11)});
    }
    return index;
}

int SearchIndex::score(const Place& place, const std::vector<std::string>& words)
{
    int total = 0;
    for (const std::string& word : words) {
        if (holds(place.foldedName, word))
            total += nameWeight;
        else if (holds(place.foldedQuartier, word))
            total += quartierWeight;
        else if (holds(place.foldedTags, word))
            total += tagsWeight;
        else if (holds(place.foldedDescriptions, word))
            total += descriptionWeight;
        else
            return 0;
    }
    return total;
}

bool SearchIndex::passes(const Place& place, const DestinationFilter& filter)
{
    if (filter.category && place.category != *filter.category)
        return false;
    if ((filter.minPrice && place.price < *filter.minPrice) || (filter.maxPrice && place.price > *filter.maxPrice))
        return false;
    return !filter.radius || geo::distanceKm(filter.radius->centre, {place.lat, place.lng}) <= filter.radius->km;
}

std::vector<std::string> SearchIndex::rank(const DestinationFilter& filter, std::size_t limit) const
{
    struct Hit
    {
        int score;
        const Place* place;
    };
    std::vector<Hit> hits;
    for (const Place& place : m_places) {
        if (!passes(place, filter))
            continue;
        const int points = filter.words.empty() ? 0 : score(place, filter.words);
        if (filter.words.empty() || points > 0)
            hits.push_back({points, &place});
    }
    const auto better = [](const Hit& a, const Hit& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.place->popularity != b.place->popularity)
            return a.place->popularity > b.place->popularity;
        if (a.place->name != b.place->name)
            return a.place->name < b.place->name;
        return a.place->id < b.place->id;
    };
    const auto kept = hits.begin() + static_cast<std::ptrdiff_t>(std::min(limit, hits.size()));
    std::partial_sort(hits.begin(), kept, hits.end(), better);
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(kept - hits.begin()));
    for (auto hit = hits.begin(); hit != kept; ++hit)
        ids.push_back(hit->place->id);
    return ids;
}

std::shared_ptr<const SearchIndex> CurrentSearchIndex::at(db::Connection& connection, CatalogueVersion version)
{
    std::lock_guard lock(m_loading);
    if (!m_index || m_version != version) {
        m_index = SearchIndex::load(connection);
        m_version = version;
    }
    return m_index;
}
