/*
 * Turns a request body into a JSON object and reads its fields, raising a Problem for each kind of
 * failure. parseObject bounds the nesting depth, insists on an object and rejects any NUL in a
 * text. requireString and optionalField then read single members of the object it returned.
 */
#include "core/Json.h"

#include "core/Settings.h"
#include "core/Texts.h"
#include "core/Problem.h"

#include <boost/json/parse.hpp>
#include <boost/json/parse_options.hpp>

#include <algorithm>

namespace json {

namespace {

bool holdsNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// Walks the whole value: strings directly, arrays item by item, and objects by both member name
// and value. Numbers, booleans and null hold no text, so they give false.
bool anyTextHoldsNul(const boost::json::value& value)
{
    if (value.is_string())
        return holdsNul(value.get_string());
    if (value.is_array()) {
        const auto& items = value.get_array();
        return std::any_of(items.begin(), items.end(), [](const auto& item) { return anyTextHoldsNul(item); });
    }
    if (value.is_object()) {
        for (const auto& member : value.get_object()) {
            if (holdsNul(member.key()) || anyTextHoldsNul(member.value()))
                return true;
        }
    }
    return false;
}

// Refused for every route alike: PostgreSQL cannot store U+0000 in text and would cut it there,
// while SQLite keeps it, so such a text would mean different things on the two databases.
void refuseNul(const boost::json::object& object)
{
    for (const auto& member : object) {
        // A NUL in a top-level name gets the general text and no field, since that name would be
        // the field. A NUL deeper down, even in a nested name, is charged to the top-level member
        // that holds it.
        if (holdsNul(member.key()))
            throw Problem(ProblemCode::validation, texts::nulInJson);
        if (anyTextHoldsNul(member.value()))
            throw Problem::invalidField(member.key(), texts::mustNotContainNul);
    }
}

} // namespace

boost::json::object parseObject(std::string_view body)
{
    boost::json::parse_options options;
    options.max_depth = constants::jsonMaxDepth;
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(body, ec, {}, options);
    // A depth beyond jsonMaxDepth also surfaces here as an error, so overly nested input gets the
    // 400 too.
    if (ec)
        throw Problem(ProblemCode::malformedRequest, texts::malformedJson);
    if (!value.is_object())
        throw Problem(ProblemCode::validation, texts::bodyNotObject);
    refuseNul(value.as_object());
    return std::move(value.as_object());
}

std::string_view requireString(const boost::json::object& object, std::string_view field)
{
    // A JSON null counts as absent, so {"email": null} gets "is required" rather than "must be a
    // string". The returned view points into the object, which must outlive it.
    const auto* value = object.if_contains(field);
    if (!value || value->is_null())
        throw Problem::invalidField(field, texts::isRequired);
    if (!value->is_string())
        throw Problem::invalidField(field, texts::mustBeString);
    return value->as_string();
}

const boost::json::value* optionalField(const boost::json::object& object, std::string_view field)
{
    const auto* value = object.if_contains(field);
    return value && !value->is_null() ? value : nullptr;
}

} // namespace json
