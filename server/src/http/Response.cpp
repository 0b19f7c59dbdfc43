/*
 * Serializes a JSON value into a response body, with no headers and no file.
 */
#include "http/Response.h"

#include <boost/json/serialize.hpp>

Response Response::json(boost::beast::http::status status, const boost::json::value& body)
{
    return Response{status, boost::json::serialize(body), {}, std::nullopt};
}
