/*
 * Turns a QML argument map into SearchArgs: a key that is missing, null or undefined stays unset,
 * price bounds are rounded to whole numbers, and the two reset flags read false when absent.
 */
#include "providers/SearchArgs.h"

#include <cmath>

namespace {

std::optional<QVariant> present(const QVariantMap& args, const char* key)
{
    const QVariant value = args.value(QLatin1String(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value;
}

std::optional<int> roundedInt(const QVariantMap& args, const char* key)
{
    const std::optional<QVariant> value = present(args, key);
    if (!value)
        return std::nullopt;
    // Halves round away from zero, so 12.5 gives 13 and -2.5 gives -3; a value that cannot convert
    // to a number reads as 0.
    return int(std::lround(value->toDouble()));
}

}   // namespace

SearchArgs SearchArgs::fromVariantMap(const QVariantMap& args)
{
    SearchArgs search;
    if (const auto q = present(args, "q"))
        search.q = q->toString();
    if (const auto category = present(args, "category"))
        search.category = category->toString();
    search.minPrice = roundedInt(args, "minPrice");
    search.maxPrice = roundedInt(args, "maxPrice");
    if (const auto maxDistanceKm = present(args, "maxDistanceKm"))
        search.maxDistanceKm = maxDistanceKm->toDouble();
    search.resetPriceFilter = args.value(QStringLiteral("resetPriceFilter")).toBool();
    search.resetDistanceFilter = args.value(QStringLiteral("resetDistanceFilter")).toBool();
    return search;
}
