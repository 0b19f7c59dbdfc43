/*
 * Builds cache keys as plain strings: a language prefix, a route tag, then each filter part marked
 * by a letter, with free text length-prefixed and doubles in their shortest round-trip form.
 */
#include "api/CatalogueKeys.h"

#include <charconv>

namespace catalogue_keys {

namespace {

void addText(std::string& key, std::string_view text)
{
    // The length before the text keeps words apart whatever they contain: {"a b"} gives "w1;3:a b"
    // while {"a","b"} gives "w2;1:a1:b".
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

// Shortest text that reads back as the same double: equal numbers, equal keys.
void addNumber(std::string& key, double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // When to_chars fails, nothing of the number is appended and only the ';' follows.
    key.append(buffer, ec == std::errc{} ? end : buffer);
    key += ';';
}

// The same question has one answer per language.
std::string inLanguage(Language language)
{
    // Any language other than English gets the "fr " prefix.
    return language == Language::english ? "en " : "fr ";
}

} // namespace

std::string place(std::string_view id, Language language)
{
    std::string key = inLanguage(language) + "place ";
    key += id;
    return key;
}

std::string search(const DestinationFilter& filter, Language language)
{
    std::string key = inLanguage(language) + "search w";
    // The word count comes first, so the words that follow can't run into the category or price
    // parts.
    key += std::to_string(filter.words.size());
    key += ';';
    for (const std::string& word : filter.words)
        addText(key, word);
    if (filter.category) {
        key += 'c';
        addText(key, *filter.category);
    }
    if (filter.minPrice)
        key += "p>" + std::to_string(*filter.minPrice) + ';';
    if (filter.maxPrice)
        key += "p<" + std::to_string(*filter.maxPrice) + ';';
    if (filter.radius) {
        key += 'r';
        addNumber(key, filter.radius->centre.lat);
        addNumber(key, filter.radius->centre.lng);
        addNumber(key, filter.radius->km);
    }
    return key;
}

} // namespace catalogue_keys
