/*
 * Splits a request target into a raw path and decoded query parameters. parse checks that the
 * target is in origin form and cuts it at the first "?". It then decodes each "&"-separated pair
 * with percentDecode, where "+" counts as a space. Any broken escape or NUL becomes a Problem.
 */
#include "http/Target.h"

#include "core/Texts.h"
#include "core/Problem.h"

namespace {

// The value of one hex digit in either case, or -1, which percentDecode takes as a broken escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two characters after "%": "ab%4" ends too early and yields nothing.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            // Skips the two digits just used, so "%2541" decodes to "%41" and is not decoded a
            // second time.
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Target Target::parse(std::string_view target)
{
    if (target.empty() || target.front() != '/')
        throw Problem(ProblemCode::malformedRequest, texts::badTarget);

    Target result;
    const auto queryStart = target.find('?');
    // With no "?", the substring runs to the end, so the whole target is the path.
    result.path = std::string(target.substr(0, queryStart));
    if (queryStart == std::string_view::npos)
        return result;

    std::string_view query = target.substr(queryStart + 1);
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        // Empty pairs, as in "a=1&&b=2", are skipped rather than refused.
        if (pair.empty())
            continue;
        const auto equals = pair.find('=');
        auto name = percentDecode(pair.substr(0, equals), true);
        // A name with no "=" gets an empty value, so "flag" becomes flag with "".
        auto value = percentDecode(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1), true);
        if (!name || !value)
            throw Problem(ProblemCode::malformedRequest, texts::badTarget);
        // PostgreSQL cannot hold U+0000 in text; refused here, it means the same on both databases.
        if (name->find('\0') != std::string::npos || value->find('\0') != std::string::npos)
            throw Problem::invalidQueryParam(*name, texts::mustNotContainNul);
        result.query.emplace(std::move(*name), std::move(*value));
    }
    return result;
}
