#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// The closed vocabularies the client offers: avatar pictures, interests chosen at registration and
// place categories (in the order the client shows them).
namespace keys {

inline constexpr std::array<std::string_view, 6> avatars{
    "boy", "girl", "lion", "car", "bike", "controller"};

inline constexpr std::array<std::string_view, 16> interests{
    "food", "culture", "nature", "history", "art", "shopping", "nightlife", "family",
    "relax", "romance", "photo", "sport", "wildlife", "hiking", "luxury", "events"};

inline constexpr std::array<std::string_view, 18> categories{
    "attraction", "museum", "nature", "market", "restaurant", "cafe", "hotel", "entertainment", "education",
    "sports", "supermarket", "administrative", "health", "transport", "travel_agency", "bar", "snack", "gaming"};

template <std::size_t N>
constexpr bool contains(const std::array<std::string_view, N>& vocabulary, std::string_view value)
{
    return std::find(vocabulary.begin(), vocabulary.end(), value) != vocabulary.end();
}

} // namespace keys
