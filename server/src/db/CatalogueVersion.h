#pragma once

#include <cstdint>

// What the catalogue looks like from outside, cheap to read on every request: a place or photo added
// or removed, by this process or another one on the same database, changes it.
struct CatalogueVersion
{
    std::int64_t places = 0;
    std::int64_t newestPlace = 0;   // created_at of the latest place
    std::int64_t photos = 0;
    std::int64_t newestPhoto = 0;

    bool operator==(const CatalogueVersion&) const = default;
};
