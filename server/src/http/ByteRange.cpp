/*
 * Turns a Range header and a file size into one of three answers: the whole file, one part given
 * by its first byte and length, or unsatisfiable. The header must start with "bytes=" (case
 * ignored). Its comma-separated list must hold exactly one non-empty spec. That spec is either a
 * suffix "-N" or "first-last" with the last byte optional. Anything else falls back to the whole
 * file.
 */
#include "http/ByteRange.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <vector>

namespace {

constexpr std::string_view unit = "bytes=";

// Strips only spaces and tabs, the whitespace that may surround each comma-separated spec.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits only (no sign, no space); nothing when empty or too large.
std::optional<std::uint64_t> number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

ByteRange ByteRange::of(std::optional<std::string_view> rangeHeader, std::uint64_t size)
{
    const ByteRange whole{Kind::whole, 0, size};
    const ByteRange unsatisfiable{Kind::unsatisfiable, 0, 0};
    if (!rangeHeader || rangeHeader->size() < unit.size())
        return whole;
    // Only the header byte is lower-cased, since unit is already lower-case, so "Bytes=" and
    // "BYTES=" are accepted too.
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>((*rangeHeader)[i])) != unit[i])
            return whole;
    }

    // Empty items are dropped, so "bytes=0-9," and "bytes=, 0-9" still count as one spec, while
    // "bytes=0-9,20-29" has two and gets the whole file.
    std::vector<std::string_view> specs;
    std::string_view list = rangeHeader->substr(unit.size());
    for (;;) {
        const auto comma = list.find(',');
        if (const std::string_view spec = trimmed(list.substr(0, comma)); !spec.empty())
            specs.push_back(spec);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    if (specs.size() != 1)
        return whole;

    const std::string_view spec = specs.front();
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos)
        return whole;
    // Suffix form "-N" means the last N bytes, capped at the size. With size 100, "-30" gives
    // first 70 and length 30, and "-500" gives all 100 bytes as a part.
    if (dash == 0) {
        const auto suffix = number(spec.substr(1));
        if (!suffix)
            return whole;
        // A zero-length suffix or an empty file leaves nothing to send.
        if (*suffix == 0 || size == 0)
            return unsatisfiable;
        const std::uint64_t length = std::min(*suffix, size);
        return {Kind::part, size - length, length};
    }
    const auto first = number(spec.substr(0, dash));
    const std::string_view lastText = spec.substr(dash + 1);
    // An open end such as "10-" reads as the largest value and is clamped to the last byte below.
    const auto last = lastText.empty() ? std::optional<std::uint64_t>(std::numeric_limits<std::uint64_t>::max()) : number(lastText);
    if (!first || !last || *last < *first)
        return whole;
    // A first byte at or past the end cannot be served, while a last byte past the end is only
    // clamped.
    if (*first >= size)
        return unsatisfiable;
    // With size 100, "90-200" gives last min(200, 99) = 99 and length 99 - 90 + 1 = 10.
    return {Kind::part, *first, std::min(*last, size - 1) - *first + 1};
}
