/*
 * Checks an If-None-Match value against one entity tag item by item, dropping a weak prefix on the
 * header's side only.
 */
#include "http/EntityTag.h"

#include "core/Utf8.h"

#include <boost/beast/core/string.hpp>

bool ifNoneMatchNames(std::string_view ifNoneMatch, std::string_view tag)
{
    if (boost::beast::iequals(ifNoneMatch, "*"))
        return true;
    while (!ifNoneMatch.empty()) {
        const auto comma = ifNoneMatch.find(',');
        std::string_view candidate = utf8::trimmed(ifNoneMatch.substr(0, comma));
        // The tag is compared as given, quotes included: with tag "abc" in quotes, `W/"abc", "x"`
        // matches on its first item.
        if (candidate.starts_with("W/"))
            candidate.remove_prefix(2);
        if (candidate == tag)
            return true;
        if (comma == std::string_view::npos)
            break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}
