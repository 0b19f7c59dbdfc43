#pragma once

#include "core/DestinationFilter.h"
#include "db/CatalogueVersion.h"
#include "db/Connection.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What a catalogue search ranks by, for every place, held in memory: the folded texts the words are
// looked for in, and the keys of the filters and the order. Ranking here instead of in SQL makes a
// search that misses the answer cache cost one pass over memory and a read of the places kept, whatever
// the database, and both databases give the same places in the same order by construction.
class SearchIndex
{
public:
    // Every place of the catalogue as the connection sees it now.
    static std::shared_ptr<const SearchIndex> load(db::Connection& connection);

    // The ids of the places passing every part of the filter, best first, at most `limit`. Each word
    // must occur, anywhere inside a word, in the folded name, quartier, tags or description (French or
    // English); a word scores by the first of those texts holding it (name 8, quartier 4, tags 2, a
    // description 1) and a place by the sum over the words. Then by popularity, name and id (bytes).
    std::vector<std::string> rank(const DestinationFilter& filter, std::size_t limit) const;

    std::size_t size() const { return m_places.size(); }

private:
    struct Place
    {
        std::string id;
        std::string name;
        std::string category;
        std::int64_t price = 0;
        std::int64_t popularity = 0;
        double lat = 0;
        double lng = 0;
        std::string foldedName;
        std::string foldedQuartier;
        std::string foldedTags;
        std::string foldedDescriptions;   // French and English, a space between
    };

    static int score(const Place& place, const std::vector<std::string>& words);
    static bool passes(const Place& place, const DestinationFilter& filter);

    std::vector<Place> m_places;
};

// The index of the catalogue's current revision, shared by every thread of one process: loaded on the
// first search after the catalogue changed (by this process or another one on the database), by one
// thread while the others wait for it.
class CurrentSearchIndex
{
public:
    std::shared_ptr<const SearchIndex> at(db::Connection& connection, CatalogueVersion version);

private:
    std::mutex m_loading;
    std::shared_ptr<const SearchIndex> m_index;   // under m_loading
    CatalogueVersion m_version;
};
