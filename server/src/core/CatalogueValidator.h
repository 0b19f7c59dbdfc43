#pragma once

#include "core/DestinationFilter.h"
#include "core/QueryParams.h"
#include "core/Settings.h"

#include <cstdint>
#include <string_view>

// Turns the query parameters of catalogue requests into validated values, or a 422 naming the
// parameter at fault. Unknown parameters are ignored.
class CatalogueValidator
{
public:
    explicit CatalogueValidator(const CatalogueLimits& limits) : m_limits(limits) {}

    // q, category, min_price, max_price, user_lat, user_lng, max_distance_km.
    DestinationFilter filter(const QueryParams& query) const;

    // limit: an integer from 1 to the maximum, the default when absent.
    std::int64_t recommendationLimit(const QueryParams& query) const;

    // The places near another one: limit (an integer from 1 to the maximum) and max_km (a number above 0
    // and at most the maximum), each its default when absent.
    struct Nearby
    {
        std::int64_t limit;
        double km;
    };
    Nearby nearby(const QueryParams& query) const;

    // Whether a path id could name a place at all (valid text of a bounded length).
    static bool isPossibleId(std::string_view id);

private:
    const CatalogueLimits& m_limits;
};
