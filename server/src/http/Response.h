#pragma once

#include <boost/beast/core/file.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Bytes of an open file, sent in steps so that no file is ever read into memory whole.
struct FileSlice
{
    boost::beast::file file;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// What a handler answers. The session adds the framing headers (length, keep-alive, and a JSON
// content type unless the handler set another).
struct Response
{
    boost::beast::http::status status = boost::beast::http::status::ok;
    std::string body;          // JSON text, or short bytes with their own Content-Type header
    HeaderList headers;
    std::optional<FileSlice> file;   // sent instead of `body` when present

    static Response json(boost::beast::http::status status, const boost::json::value& body);
};
