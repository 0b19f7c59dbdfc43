/*
 * Picks English or French from an Accept-Language value. languageFromAcceptLanguage splits the
 * list at commas. primarySubtag checks each range's shape and returns its first subtag, and weight
 * turns a q parameter into thousandths. The highest-weighted English or French range wins, and any
 * malformed element makes the whole answer French.
 */
#include "core/AcceptLanguage.h"

#include "core/Utf8.h"

#include <optional>

namespace {

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Setting bit 0x20 folds ASCII upper case onto lower case; the compared subtags have
        // already been checked to hold only letters.
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    }
    return true;
}

// A language range: "*" or 1*8ALPHA *("-" 1*8alphanum). Its primary subtag, or nullopt when malformed.
std::optional<std::string_view> primarySubtag(std::string_view range)
{
    if (range == "*")
        return range;
    std::size_t start = 0;
    std::string_view primary;
    while (true) {
        const std::size_t end = std::min(range.find('-', start), range.size());
        const std::string_view subtag = range.substr(start, end - start);
        if (subtag.empty() || subtag.size() > 8)
            return std::nullopt;
        for (char c : subtag) {
            // Digits are allowed only after the first subtag: "zh-Hant-TW" gives "zh", while "12",
            // "en-" or a nine-letter subtag give nullopt.
            if (!isAlpha(c) && (start == 0 || !isDigit(c)))
                return std::nullopt;
        }
        if (start == 0)
            primary = subtag;
        if (end == range.size())
            return primary;
        start = end + 1;
    }
}

// A weight "q=" qvalue in thousandths: "0" ["." 0*3DIGIT] or "1" ["." 0*3("0")]; nullopt when malformed.
std::optional<int> weight(std::string_view parameter)
{
    if (parameter.size() < 3 || (parameter[0] | 0x20) != 'q' || parameter[1] != '=')
        return std::nullopt;
    const std::string_view value = parameter.substr(2);
    // At most five characters ("1.000") limits the decimals to three.
    if (value.size() > 5 || (value[0] != '0' && value[0] != '1'))
        return std::nullopt;
    int thousandths = (value[0] - '0') * 1000;
    if (value.size() > 1) {
        if (value[1] != '.')
            return std::nullopt;
        int scale = 100;
        for (char c : value.substr(2)) {
            if (!isDigit(c))
                return std::nullopt;
            // Each decimal adds a tenth of the previous place: "q=0.75" gives 700 + 50 = 750, and
            // "q=1.5" gives 1500, which is refused below.
            thousandths += (c - '0') * scale;
            scale /= 10;
        }
    }
    if (thousandths > 1000)
        return std::nullopt;
    return thousandths;
}

} // namespace

Language languageFromAcceptLanguage(std::string_view value)
{
    std::optional<Language> best;
    int bestWeight = 0;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(',', start), value.size());
        const std::string_view element = utf8::trimmed(value.substr(start, end - start));
        start = end + 1;
        // Empty list elements are allowed by the list syntax.
        if (element.empty())
            continue;
        const std::size_t semicolon = element.find(';');
        const auto primary = primarySubtag(utf8::trimmed(element.substr(0, semicolon)));
        // A single malformed element overrides everything before it, even an English range already
        // chosen.
        if (!primary)
            return Language::french;
        int elementWeight = 1000;
        if (semicolon != std::string_view::npos) {
            const auto parsed = weight(utf8::trimmed(element.substr(semicolon + 1)));
            if (!parsed)
                return Language::french;
            elementWeight = *parsed;
        }
        std::optional<Language> language;
        // Other languages, such as "de", are parsed and weighed but never chosen; "*" counts as
        // French.
        if (equalsIgnoringCase(*primary, "en"))
            language = Language::english;
        else if (equalsIgnoringCase(*primary, "fr") || *primary == "*")
            language = Language::french;
        // A weight of 0 refuses the language; a tie goes to the range listed first.
        if (language && elementWeight > bestWeight) {
            // Trace of "fr;q=0.8, en": fr takes 800, then en's 1000 beats it and English wins.
            // With "en;q=0.5, *;q=0.5" the tie keeps English.
            best = language;
            bestWeight = elementWeight;
        }
    }
    return best.value_or(Language::french);
}
