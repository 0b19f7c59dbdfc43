/*
 * Converts a string list to and from its JSON array text with Boost.JSON; an empty list is stored
 * as [].
 */
#include "db/StringListColumn.h"

#include "db/DatabaseError.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_from.hpp>

namespace db {

std::string stringListText(const std::vector<std::string>& values)
{
    return boost::json::serialize(boost::json::value_from(values));
}

std::vector<std::string> stringListFrom(const std::string& text, std::string_view what)
{
    boost::system::error_code ec;
    const auto value = boost::json::parse(text, ec);
    if (ec || !value.is_array())
        throw DatabaseError("stored " + std::string(what) + " are not a JSON array");
    std::vector<std::string> strings;
    // Non-string elements are dropped: ["a",1,"b"] reads as {"a", "b"}.
    for (const auto& element : value.as_array()) {
        if (element.is_string())
            strings.emplace_back(element.as_string());
    }
    return strings;
}

} // namespace db
