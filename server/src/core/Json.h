#pragma once

#include <boost/json/object.hpp>

#include <optional>
#include <string_view>

// Reading request bodies: every failure becomes the 400 or 422 answer that names the problem.
namespace json {

// 400 "Malformed JSON body" unless the text is JSON; 422 unless it is an object, or when any of its
// texts (names included) holds U+0000.
boost::json::object parseObject(std::string_view body);

// 422 when the field is absent or not a string.
std::string_view requireString(const boost::json::object& object, std::string_view field);

// The field when present and not null.
const boost::json::value* optionalField(const boost::json::object& object, std::string_view field);

} // namespace json
