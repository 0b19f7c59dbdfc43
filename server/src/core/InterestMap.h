#pragma once

#include <string_view>
#include <vector>

// What each of the sixteen interest keys chosen at registration looks for in a place: categories
// and the French tags of the catalogue.
struct InterestMatch
{
    std::vector<std::string_view> categories;
    std::vector<std::string_view> tags;
};

// Nothing for a key that is not one of the sixteen.
const InterestMatch* interestMatch(std::string_view interest);
