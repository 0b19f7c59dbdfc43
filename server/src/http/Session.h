#pragma once

#include "core/Settings.h"
#include "http/Response.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>

class RequestTracker;
class Router;
class WebSocketRoutes;

// One client connection: reads requests under the limits, hands them to the router and writes the
// answers, keeping the connection alive between requests until the client or a time-out ends it.
class Session
{
public:
    Session(boost::asio::ip::tcp::socket socket, const Router& router, const WebSocketRoutes& webSockets,
            const HttpLimits& limits, RequestTracker& tracker);

    boost::asio::awaitable<void> run();

private:
    using BeastRequest = boost::beast::http::request<boost::beast::http::string_body>;

    boost::asio::awaitable<bool> waitForRequest();
    boost::asio::awaitable<std::optional<BeastRequest>> readRequest();
    boost::asio::awaitable<void> upgrade(BeastRequest request);
    boost::asio::awaitable<Response> dispatch(BeastRequest& request);
    boost::asio::awaitable<bool> write(Response response, unsigned version, bool keepAlive);
    boost::asio::awaitable<void> refuse(Response response, unsigned version);
    boost::asio::awaitable<void> closeGracefully();

    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    std::string m_remoteAddress;
    const Router& m_router;
    const WebSocketRoutes& m_webSockets;
    const HttpLimits& m_limits;
    RequestTracker& m_tracker;
};
