#pragma once

#include "core/Settings.h"
#include "http/SignInCheck.h"

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One open WebSocket as a route handler sees it: messages in and out and the user its token proved (on
// signed-in routes). Its closer() may be called from any thread at any time: a stopping server uses it
// to send 1001 to every open socket.
class WebSocketConnection
{
public:
    using UpgradeRequest = boost::beast::http::request<boost::beast::http::empty_body>;

    WebSocketConnection(boost::beast::tcp_stream stream, const WebSocketLimits& limits,
                        std::optional<SignedInUser> user);

    // The handshake; false when it failed.
    boost::asio::awaitable<bool> accept(const UpgradeRequest& request);
    // The next message; nothing once the socket is closed, by either side, or broken.
    boost::asio::awaitable<std::optional<std::string>> receive();
    boost::asio::awaitable<bool> send(std::string_view text);
    // Starts the closing handshake with 1001 (going away), once however often it is called; unlike the
    // connection, it may be kept and called after the connection ended.
    std::function<void()> closer() const;

    const std::optional<SignedInUser>& user() const { return m_user; }

private:
    struct Socket;


    std::shared_ptr<Socket> m_socket;
    std::optional<SignedInUser> m_user;
};
