/*
 * Maps a Beast read error to the Problem owed to the peer, or to nothing when no answer should be
 * sent.
 */
#include "http/ReadRefusal.h"

#include "core/Texts.h"

#include <boost/beast/http/error.hpp>

namespace http = boost::beast::http;

std::optional<Problem> readRefusal(const boost::system::error_code& error)
{
    if (error == http::error::body_limit)
        return Problem(ProblemCode::bodyTooLarge, texts::bodyTooLarge);
    if (error == http::error::buffer_overflow)
        return Problem(ProblemCode::malformedRequest, texts::chunkFramingTooLarge);
    if (error == http::error::header_limit)
        return Problem(ProblemCode::headerTooLarge, texts::headerTooLarge);
    if (error == http::error::end_of_stream || error == http::error::partial_message)
        return std::nullopt;
    // Any other error of Beast's HTTP category (bad_method only supplies that category) is a parse
    // failure and gets a 400; socket errors and time-outs fall through to nothing.
    if (error.category() == http::make_error_code(http::error::bad_method).category())
        return Problem(ProblemCode::malformedRequest, texts::badRequest);
    return std::nullopt;
}
