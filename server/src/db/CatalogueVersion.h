#pragma once

#include <cstdint>

// What the catalogue looks like from outside, cheap to read on every request: any change to a place
// or its photos, by this process or another one on the same database, moves it (the
// database's triggers count them).
struct CatalogueVersion
{
    std::int64_t revision = 0;

    bool operator==(const CatalogueVersion&) const = default;
};
