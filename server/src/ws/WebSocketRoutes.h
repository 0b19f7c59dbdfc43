#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

// WebSocket endpoints by path. A handler receives the connection right after the upgrade request was
// read (with any bytes already buffered behind it), checks the request itself and performs the
// handshake; an upgrade to an unregistered path gets an ordinary HTTP error.
class WebSocketRoutes
{
public:
    using UpgradeRequest = boost::beast::http::request<boost::beast::http::string_body>;
    using Handler = std::function<boost::asio::awaitable<void>(
        boost::beast::tcp_stream, boost::beast::flat_buffer, UpgradeRequest)>;

    void add(std::string path, Handler handler);
    const Handler* find(std::string_view path) const;

private:
    std::map<std::string, Handler, std::less<>> m_routes;
};
