#include "http/Response.h"

#include <boost/json/serialize.hpp>

Response Response::json(boost::beast::http::status status, const boost::json::value& body)
{
    return Response{status, boost::json::serialize(body), {}, std::nullopt};
}

Response Response::error(boost::beast::http::status status, std::string_view detail, HeaderList headers)
{
    Response response = json(status, boost::json::object{{"detail", detail}});
    response.headers = std::move(headers);
    response.headers.emplace_back("Vary", "Accept-Language");
    return response;
}
