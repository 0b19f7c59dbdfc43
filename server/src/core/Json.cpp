#include "core/Json.h"

#include "core/Settings.h"
#include "core/Texts.h"
#include "http/HttpError.h"

#include <boost/json/parse.hpp>
#include <boost/json/parse_options.hpp>

namespace json {

boost::json::object parseObject(std::string_view body)
{
    boost::json::parse_options options;
    options.max_depth = constants::jsonMaxDepth;
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(body, ec, {}, options);
    if (ec)
        throw HttpError::badRequest(texts::malformedJson);
    if (!value.is_object())
        throw HttpError::unprocessable(texts::bodyNotObject);
    return std::move(value.as_object());
}

std::string_view requireString(const boost::json::object& object, std::string_view field)
{
    const auto* value = object.if_contains(field);
    if (!value || value->is_null())
        throw HttpError::unprocessable(texts::fieldError(field, texts::isRequired));
    if (!value->is_string())
        throw HttpError::unprocessable(texts::fieldError(field, texts::mustBeString));
    return value->as_string();
}

const boost::json::value* optionalField(const boost::json::object& object, std::string_view field)
{
    const auto* value = object.if_contains(field);
    return value && !value->is_null() ? value : nullptr;
}

} // namespace json
