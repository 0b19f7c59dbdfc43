/*
 * Holds the Beast WebSocket stream in a shared Socket, so a close posted from another thread still
 * finds the stream after the connection object is gone. accept, receive and send are awaited by
 * the connection's coroutine. closer returns a callable that captures the shared Socket, posts to
 * the stream's executor and starts at most one 1001 close.
 */
#include "ws/WebSocketConnection.h"

#include "core/Texts.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

constexpr auto tupleAwaitable = asio::as_tuple(asio::use_awaitable);

} // namespace

// Shared with the closes posted from other threads, which may outlive the connection's coroutine.
struct WebSocketConnection::Socket
{
    explicit Socket(beast::tcp_stream stream) : stream(std::move(stream)) {}

    websocket::stream<beast::tcp_stream> stream;
    bool closing = false;   // touched only on the stream's strand
};

WebSocketConnection::WebSocketConnection(beast::tcp_stream stream, const WebSocketLimits& limits,
                                         std::optional<SignedInUser> user)
    : m_socket(std::make_shared<Socket>(std::move(stream)))
    , m_user(std::move(user))
{
    auto& socket = m_socket->stream;
    beast::get_lowest_layer(socket).expires_never();
    // Beast's suggested server timeouts take over from the TCP stream's timer, which the line
    // above turns off.
    socket.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    socket.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(beast::http::field::server, texts::serverName); }));
    socket.read_message_max(limits.messageBytes);
}

asio::awaitable<bool> WebSocketConnection::accept(const UpgradeRequest& request)
{
    auto [ec] = co_await m_socket->stream.async_accept(request, tupleAwaitable);
    co_return !ec;
}

asio::awaitable<std::optional<std::string>> WebSocketConnection::receive()
{
    beast::flat_buffer buffer;
    auto [ec, bytes] = co_await m_socket->stream.async_read(buffer, tupleAwaitable);
    if (ec)
        co_return std::nullopt;
    co_return beast::buffers_to_string(buffer.data());
}

asio::awaitable<bool> WebSocketConnection::send(std::string_view text)
{
    // Every message sent is a text message.
    m_socket->stream.text(true);
    // The bytes behind `text` must stay valid until this awaited write completes.
    auto [ec, bytes] = co_await m_socket->stream.async_write(asio::buffer(text.data(), text.size()), tupleAwaitable);
    co_return !ec;
}

std::function<void()> WebSocketConnection::closer() const
{
    return [socket = m_socket] {
        asio::post(socket->stream.get_executor(), [socket] {
            // The flag and is_open are checked on the stream's executor, so repeated calls, or
            // calls made after the stream closed, do nothing.
            if (socket->closing || !socket->stream.is_open())
                return;
            socket->closing = true;
            // The completion lambda holds the shared Socket, keeping the stream alive until the
            // closing handshake ends.
            socket->stream.async_close(websocket::close_code::going_away, [socket](beast::error_code) {});
        });
    };
}
