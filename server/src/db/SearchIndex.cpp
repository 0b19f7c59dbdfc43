/*
 * Answers catalogue searches with one pass over the in-memory entries. Each entry must pass the
 * filter, then gets a score from its words; the hits are partly sorted down to the limit.
 * `CurrentSearchIndex` keeps one index and replaces it under a mutex whenever a search names a
 * different catalogue version.
 */
#include "db/SearchIndex.h"

#include "core/Geo.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Weights decrease by text, so a word found in the name counts as much as eight found only in
// descriptions.
constexpr int nameWeight = 8;
constexpr int quartierWeight = 4;
constexpr int tagsWeight = 2;
constexpr int descriptionWeight = 1;

// glibc's memmem looks for short needles several bytes at a time, well ahead of string_view::find,
// which stops at every byte equal to the first one.
bool holds(std::string_view text, std::string_view word)
{
    // An empty word counts as found, so it scores as a name match.
    return memmem(text.data(), text.size(), word.data(), word.size()) != nullptr;
}

} // namespace

int SearchIndex::score(const Entry& entry, const std::vector<std::string>& words)
{
    int total = 0;
    // Any word found in none of the four texts discards the place (score 0). A word scores only by
    // the first text that holds it: a word in both the name and the tags adds 8, not 10.
    for (const std::string& word : words) {
        if (holds(entry.foldedName, word))
            total += nameWeight;
        else if (holds(entry.foldedQuartier, word))
            total += quartierWeight;
        else if (holds(entry.foldedTags, word))
            total += tagsWeight;
        else if (holds(entry.foldedDescriptions, word))
            total += descriptionWeight;
        else
            return 0;
    }
    return total;
}

bool SearchIndex::passes(const DestinationRecord& place, const DestinationFilter& filter)
{
    // A part of the filter that is not set lets every place pass; the price bounds are inclusive.
    if (filter.category && place.category != *filter.category)
        return false;
    if ((filter.minPrice && place.avgPriceFcfa < *filter.minPrice)
        || (filter.maxPrice && place.avgPriceFcfa > *filter.maxPrice))
        return false;
    // The radius bound is inclusive: a place exactly `km` away passes.
    return !filter.radius || geo::distanceKm(filter.radius->centre, {place.lat, place.lng}) <= filter.radius->km;
}

std::vector<const DestinationRecord*> SearchIndex::search(const DestinationFilter& filter, std::size_t limit) const
{
    struct Hit
    {
        int score;
        const DestinationRecord* place;
    };
    std::vector<Hit> hits;
    for (const Entry& entry : m_entries) {
        if (!passes(entry.place, filter))
            continue;
        // Without words, every place that passes the filter is a hit with score 0, so popularity
        // alone orders them.
        const int points = filter.words.empty() ? 0 : score(entry, filter.words);
        if (filter.words.empty() || points > 0)
            hits.push_back({points, &entry.place});
    }
    // Ties fall through to the id, so the order is total and the same on every run.
    const auto better = [](const Hit& a, const Hit& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.place->popularity != b.place->popularity)
            return a.place->popularity > b.place->popularity;
        if (a.place->name != b.place->name)
            return a.place->name < b.place->name;
        return a.place->id < b.place->id;
    };
    // A limit of 0 returns nothing; a limit above the hit count keeps every hit.
    const auto kept = hits.begin() + static_cast<std::ptrdiff_t>(std::min(limit, hits.size()));
    // Only the kept prefix is sorted; the rest stays in unspecified order.
    std::partial_sort(hits.begin(), kept, hits.end(), better);
    std::vector<const DestinationRecord*> places;
    places.reserve(static_cast<std::size_t>(kept - hits.begin()));
    for (auto hit = hits.begin(); hit != kept; ++hit)
        places.push_back(hit->place);
    return places;
}

std::shared_ptr<const SearchIndex> CurrentSearchIndex::at(CatalogueVersion version, const Loader& load)
{
    std::lock_guard lock(m_loading);
    // Any change of version reloads, even one back to an earlier version. The lock is held during
    // `load`, so concurrent callers wait and get the same new index. Older indexes stay alive
    // while a caller still holds them.
    if (!m_index || m_version != version) {
        m_index = load();
        m_version = version;
    }
    return m_index;
}
