#pragma once

#include "core/QueryParams.h"

#include <optional>
#include <string>
#include <string_view>

// The request target split into its path (still percent-encoded, so that an encoded "/" stays inside
// its segment) and its decoded query parameters; the first of repeated parameters wins.
struct Target
{
    std::string path;
    QueryParams query;

    // Throws a Problem (malformed_request) on a target that is not an origin-form path or has broken percent-escapes,
    // and 422 on a query parameter holding U+0000.
    static Target parse(std::string_view target);
};

// Decodes %XX escapes (and "+" as a space in query strings); nothing on a broken escape.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);
