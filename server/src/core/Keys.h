#pragma once

#include <array>
#include <string_view>

// The closed vocabularies the client offers: avatar pictures and interests chosen at registration.
namespace keys {

inline constexpr std::array<std::string_view, 6> avatars{
    "boy", "girl", "lion", "car", "bike", "controller"};

inline constexpr std::array<std::string_view, 16> interests{
    "food", "culture", "nature", "history", "art", "shopping", "nightlife", "family",
    "relax", "romance", "photo", "sport", "wildlife", "hiking", "luxury", "events"};

} // namespace keys
