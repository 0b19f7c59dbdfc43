/*
 * Maps each interest key to the categories and tags it looks for, through one static table.
 * interestMatch looks a key up and returns a pointer into that table, or null when the key is
 * absent.
 */
#include "core/InterestMap.h"

#include <map>

namespace {

// std::less<> lets find take a string_view without a copy. Interests whose category list is empty
// can match a place only by its tags.
const std::map<std::string_view, InterestMatch, std::less<>> interestTable{
    {"food", {{"restaurant", "cafe", "snack"}, {"gastronomie", "pâtisserie"}}},
    {"culture", {{"museum", "attraction"}, {"culture", "patrimoine"}}},
    {"nature", {{"nature"}, {"nature", "vue"}}},
    {"history", {{"museum"}, {"histoire", "patrimoine"}}},
    {"art", {{"museum"}, {"art", "artisanat", "musique", "cinéma"}}},
    {"shopping", {{"market", "supermarket"}, {"shopping", "artisanat"}}},
    {"nightlife", {{"bar", "entertainment"}, {"nuit", "sortie", "musique"}}},
    {"family", {{"nature"}, {"famille"}}},
    {"relax", {{"cafe"}, {"détente", "piscine"}}},
    {"romance", {{}, {"romantique"}}},
    {"photo", {{"attraction"}, {"photo", "vue"}}},
    {"sport", {{"sports"}, {"sport", "football"}}},
    {"wildlife", {{}, {"faune"}}},
    {"hiking", {{}, {"randonnée"}}},
    {"luxury", {{"hotel"}, {"luxe", "confort"}}},
    {"events", {{}, {"événements"}}},
};

} // namespace

const InterestMatch* interestMatch(std::string_view interest)
{
    const auto it = interestTable.find(interest);
    return it == interestTable.end() ? nullptr : &it->second;
}
