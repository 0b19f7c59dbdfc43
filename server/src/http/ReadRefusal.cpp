#include "http/ReadRefusal.h"

#include "core/Texts.h"

#include <boost/beast/http/error.hpp>

namespace http = boost::beast::http;

std::optional<HttpError> readRefusal(const boost::system::error_code& error)
{
    if (error == http::error::body_limit)
        return HttpError(http::status::payload_too_large, texts::bodyTooLarge);
    if (error == http::error::buffer_overflow)
        return HttpError::badRequest(texts::chunkFramingTooLarge);
    if (error == http::error::header_limit)
        return HttpError(http::status::request_header_fields_too_large, texts::headerTooLarge);
    if (error == http::error::end_of_stream || error == http::error::partial_message)
        return std::nullopt;
    if (error.category() == http::make_error_code(http::error::bad_method).category())
        return HttpError::badRequest(texts::badRequest);
    return std::nullopt;
}
