#pragma once

#include <boost/beast/http/status.hpp>
#include <boost/json/value.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What a handler answers. The session adds the framing headers (length, keep-alive, and a JSON
// content type unless the handler set another).
struct Response
{
    boost::beast::http::status status = boost::beast::http::status::ok;
    std::string body;          // JSON text, or a file's bytes with its own Content-Type header
    HeaderList headers;

    static Response json(boost::beast::http::status status, const boost::json::value& body);
    static Response error(boost::beast::http::status status, std::string_view detail, HeaderList headers = {});
};
