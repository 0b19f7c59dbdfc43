#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What a seed revision may correct in a place: `position` is the latitude and longitude together.
enum class SeedField { name, quartier, category, description, tags, image, price, bestTime, popularity, position,
                       foundedYear, history, descriptionEn, bestTimeEn, historyEn };

// A correction of the shipped catalogue. A database seeded by an earlier file keeps its rows: the
// listed fields of the seed's own places take the seed file's values, and a merged place hands its
// favourites, photos and id over to the place it joins.
struct SeedRevision
{
    struct Correction
    {
        std::string_view placeId;
        std::vector<SeedField> fields;
    };
    struct Merge
    {
        std::string_view placeId;   // no longer in the seed file
        std::string_view intoId;
    };

    std::int64_t number;
    std::string_view name;
    std::vector<Merge> merges;
    std::vector<Correction> corrections;
};

// Oldest first, numbered from 1. The seed file holds the values of the last one. Append only: a
// revision a database may have applied is never edited.
const std::vector<SeedRevision>& seedRevisions();
