#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The arguments of one catalogue search, each optional: what a caller leaves out matters (an omitted
// category clears the category filter, omitted price bounds and radius keep their stored values).
struct SearchArgs
{
    std::optional<QString> q;
    std::optional<QString> category;
    std::optional<int> minPrice;
    std::optional<int> maxPrice;
    std::optional<double> maxDistanceKm;
    bool resetPriceFilter = false;
    bool resetDistanceFilter = false;

    // From QML: only the keys present count; a key holding null or undefined counts as left out.
    static SearchArgs fromVariantMap(const QVariantMap& args);
};
