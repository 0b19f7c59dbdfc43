/*
 * Parses catalogue query parameters into typed values and throws a Problem that names the
 * parameter at fault. Small helpers look a name up, then parse it as a whole integer, a
 * fixed-notation finite number or valid UTF-8 text. filter, recommendationLimit and nearby combine
 * them with range checks against the CatalogueLimits held by reference. An absent parameter yields
 * nullopt or a default rather than an error.
 */
#include "core/CatalogueValidator.h"

#include "core/SearchText.h"
#include "core/Texts.h"
#include "core/Utf8.h"
#include "core/Problem.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

std::optional<std::string_view> parameter(const QueryParams& query, std::string_view name)
{
    const auto it = query.find(name);
    if (it == query.end())
        return std::nullopt;
    return std::string_view(it->second);
}

Problem invalid(std::string_view name, const LocalizedText& problem)
{
    return Problem::invalidQueryParam(name, problem);
}

std::optional<std::int64_t> integer(const QueryParams& query, std::string_view name, const LocalizedText& problem)
{
    const auto text = parameter(query, name);
    if (!text)
        return std::nullopt;
    std::int64_t value = 0;
    // from_chars accepts a leading '-' but not '+'; trailing text ("12abc") and values outside
    // int64 fail, and both report the caller's message.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc{} || end != text->data() + text->size())
        throw invalid(name, problem);
    return value;
}

std::optional<double> number(const QueryParams& query, std::string_view name, const LocalizedText& problem)
{
    const auto text = parameter(query, name);
    if (!text)
        return std::nullopt;
    double value = 0;
    // Fixed format refuses exponents: "1e3" stops after "1" and fails the end check. isfinite
    // keeps infinities and NaN out.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value,
                                           std::chars_format::fixed);
    if (text->empty() || ec != std::errc{} || end != text->data() + text->size() || !std::isfinite(value))
        throw invalid(name, problem);
    return value;
}

std::optional<std::string_view> text(const QueryParams& query, std::string_view name)
{
    const auto value = parameter(query, name);
    // Only present values are checked, so absence stays nullopt rather than an error.
    if (value && !utf8::isValid(*value))
        throw invalid(name, texts::mustBeText);
    return value;
}

} // namespace

DestinationFilter CatalogueValidator::filter(const QueryParams& query) const
{
    DestinationFilter filter;

    if (const auto q = text(query, "q")) {
        // Length is counted in code points before the text is split into search words.
        if (utf8::codePoints(*q) > m_limits.maxQueryCodePoints)
            throw invalid("q", texts::atMost(m_limits.maxQueryCodePoints, texts::characters));
        filter.words = search_text::words(*q);
    }
    if (const auto category = text(query, "category"))
        filter.category = std::string(*category);

    filter.minPrice = integer(query, "min_price", texts::mustBeNonNegativeInteger);
    filter.maxPrice = integer(query, "max_price", texts::mustBeNonNegativeInteger);
    // Negative values parse as integers, so they are refused separately, with the same message.
    if (filter.minPrice && *filter.minPrice < 0)
        throw invalid("min_price", texts::mustBeNonNegativeInteger);
    if (filter.maxPrice && *filter.maxPrice < 0)
        throw invalid("max_price", texts::mustBeNonNegativeInteger);
    if (filter.minPrice && filter.maxPrice && *filter.minPrice > *filter.maxPrice)
        throw Problem(ProblemCode::validation, texts::minPriceAboveMax, "min_price");

    // All three numbers are parsed before any range check, so a malformed max_distance_km is
    // reported ahead of an out-of-range user_lat.
    const auto lat = number(query, "user_lat", texts::mustBeLatitude);
    const auto lng = number(query, "user_lng", texts::mustBeLongitude);
    const LocalizedText distanceProblem = texts::positiveUpTo(m_limits.maxDistanceKm);
    const auto km = number(query, "max_distance_km", distanceProblem);
    if (lat && (*lat < -90 || *lat > 90))
        throw invalid("user_lat", texts::mustBeLatitude);
    if (lng && (*lng < -180 || *lng > 180))
        throw invalid("user_lng", texts::mustBeLongitude);
    if (km && (*km <= 0 || *km > m_limits.maxDistanceKm))
        throw invalid("max_distance_km", distanceProblem);
    // Each coordinate's range is checked before the pairing, and a lone coordinate names the
    // missing one: giving only user_lat reports user_lng.
    if (lat.has_value() != lng.has_value())
        throw Problem(ProblemCode::validation, texts::coordinatesTogether, lat ? "user_lng" : "user_lat");
    if (km && !lat)
        throw Problem(ProblemCode::validation, texts::distanceNeedsPosition, "user_lat");
    // Coordinates without max_distance_km are validated yet leave the filter without a radius. The
    // checks above guarantee both coordinates are present whenever km is.
    if (km)
        filter.radius = DestinationFilter::Radius{{*lat, *lng}, *km};
    return filter;
}

std::int64_t CatalogueValidator::recommendationLimit(const QueryParams& query) const
{
    const LocalizedText problem = texts::integerFromTo(1, m_limits.maxRecommendations);
    // Absent gives the default; a present value must lie in 1..max inclusive, with one message for
    // both malformed and out-of-range input.
    const auto limit = integer(query, "limit", problem);
    if (!limit)
        return m_limits.defaultRecommendations;
    if (*limit < 1 || *limit > m_limits.maxRecommendations)
        throw invalid("limit", problem);
    return *limit;
}

CatalogueValidator::Nearby CatalogueValidator::nearby(const QueryParams& query) const
{
    const LocalizedText limitProblem = texts::integerFromTo(1, m_limits.maxNearby);
    const LocalizedText distanceProblem = texts::positiveUpTo(m_limits.maxNearbyKm);
    const auto limit = integer(query, "limit", limitProblem);
    const auto km = number(query, "max_km", distanceProblem);
    if (limit && (*limit < 1 || *limit > m_limits.maxNearby))
        throw invalid("limit", limitProblem);
    if (km && (*km <= 0 || *km > m_limits.maxNearbyKm))
        throw invalid("max_km", distanceProblem);
    // limit is checked before max_km, and each falls back to its own default independently.
    return {limit.value_or(m_limits.defaultNearby), km.value_or(m_limits.defaultNearbyKm)};
}

// Empty ids and ids over the limit, which is counted in bytes, are refused before the UTF-8 check.
bool CatalogueValidator::isPossibleId(std::string_view id)
{
    // PostgreSQL would cut an id at U+0000 and find the place named by what came before it.
    return !id.empty() && id.size() <= constants::maxDestinationIdBytes && utf8::isValid(id)
        && id.find('\0') == std::string_view::npos;
}
