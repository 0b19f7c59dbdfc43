#pragma once

#include "core/Language.h"
#include "core/Settings.h"
#include "http/SignInCheck.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

// Close codes past the standard ones.
namespace close_codes {
inline constexpr std::uint16_t goingAway = 1001;
inline constexpr std::uint16_t policyViolation = 1008;   // a reader too slow, a sender too fast
inline constexpr std::uint16_t tokenRevoked = 4001;      // signed out, token rotated or expired
}

// One open WebSocket, owned by a shared pointer that the hub and pending writes keep alive after the
// coroutine that reads it ended. Frames to send wait in a bounded outbox on the socket's own executor
// with one write in flight (Beast forbids two), so a reply to the sender and a broadcast from another
// I/O thread queue instead of colliding; a reader that lets the outbox fill is closed, never waited for.
// Only the owning coroutine calls accept() and receive(); send() and close() are safe from any thread.
class LiveSocket : public std::enable_shared_from_this<LiveSocket>
{
public:
    using UpgradeRequest = boost::beast::http::request<boost::beast::http::empty_body>;

    LiveSocket(boost::beast::tcp_stream stream, const WebSocketLimits& limits, std::optional<SignedInUser> user,
               Language language);

    // The handshake; false when it failed. Frames sent before it completes are written once it has. Once
    // open, a signed-in socket closes itself with 4001 when its session expires.
    boost::asio::awaitable<bool> accept(const UpgradeRequest& request);
    // The next message; nothing once the socket is closed, by either side, or broken.
    boost::asio::awaitable<std::optional<std::string>> receive();

    void send(std::string frame);
    // Starts the closing handshake; the first close wins, later frames are dropped.
    void close(std::uint16_t code, std::string reason);

    const std::optional<SignedInUser>& user() const { return m_user; }
    // What the upgrade request's Accept-Language asked for: the language of its error frames' details.
    Language language() const { return m_language; }

private:
    void enqueue(std::string frame);
    void writeNext();
    void closeNow(std::uint16_t code, std::string reason);
    void closeWhenExpired();

    boost::beast::websocket::stream<boost::beast::tcp_stream> m_stream;
    const WebSocketLimits& m_limits;
    const std::optional<SignedInUser> m_user;
    const Language m_language;
    boost::asio::steady_timer m_expiry;
    // Touched only on the stream's executor.
    std::deque<std::string> m_outbox;
    std::size_t m_outboxBytes = 0;
    bool m_open = false;   // handshake done: frames queued before it wait for it
    bool m_writing = false;
    bool m_closing = false;
};
