#pragma once

#include "core/Geo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A validated catalogue search: every part optional, all of them must hold.
struct DestinationFilter
{
    std::vector<std::string> words;      // folded; each must occur, anywhere, in the place's texts
    std::optional<std::string> category;
    std::optional<std::int64_t> minPrice;
    std::optional<std::int64_t> maxPrice;
    struct Radius
    {
        geo::Point centre;
        double km = 0;
    };
    std::optional<Radius> radius;
};
