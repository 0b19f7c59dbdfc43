#pragma once

#include "core/DestinationFilter.h"
#include "core/DestinationRecord.h"
#include "db/CatalogueVersion.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Every place of the catalogue held in memory, whole, with the folded texts its words are looked for in.
// A search that misses the answer cache then costs one pass over memory, whatever the database, and both
// databases give the same places in the same order by construction.
class SearchIndex
{
public:
    struct Entry
    {
        DestinationRecord place;   // with its photos
        std::string foldedName;
        std::string foldedQuartier;
        std::string foldedTags;
        std::string foldedDescriptions;   // French and English, a space between
    };

    explicit SearchIndex(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    // The places passing every part of the filter, best first, at most `limit`. Each word must occur,
    // anywhere inside a word, in the folded name, quartier, tags or description (French or English); a
    // word scores by the first of those texts holding it (name 8, quartier 4, tags 2, a description 1)
    // and a place by the sum over the words. Then by popularity, name and id (bytes).
    // The places point into this index.
    std::vector<const DestinationRecord*> search(const DestinationFilter& filter, std::size_t limit) const;

    std::size_t size() const { return m_entries.size(); }

private:
    static int score(const Entry& entry, const std::vector<std::string>& words);
    static bool passes(const DestinationRecord& place, const DestinationFilter& filter);

    std::vector<Entry> m_entries;
};

// The places of one search, pointing into the index that found them, which they keep alive.
struct FoundPlaces
{
    std::shared_ptr<const SearchIndex> index;
    std::vector<const DestinationRecord*> places;
};

// The index of the catalogue's current revision, shared by every thread of one process: loaded on the
// first search after the catalogue changed (by this process or another one on the database), by one
// thread while the others wait for it.
class CurrentSearchIndex
{
public:
    using Loader = std::function<std::shared_ptr<const SearchIndex>()>;

    std::shared_ptr<const SearchIndex> at(CatalogueVersion version, const Loader& load);

private:
    std::mutex m_loading;
    std::shared_ptr<const SearchIndex> m_index;   // under m_loading
    CatalogueVersion m_version;
};
