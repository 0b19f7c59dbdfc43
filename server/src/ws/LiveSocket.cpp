/*
 * Wraps a Beast WebSocket on a TCP stream, setting the idle timeout, message size limit, text mode
 * and server header up front. Frames from any thread are posted to the stream's executor and
 * queued in a byte-counted deque. writeNext writes them one at a time, chaining itself from each
 * write's completion. closeNow marks the socket closing, drops frames that have not started and
 * begins the closing handshake. For a signed-in user the expiry timer calls closeNow once the
 * session's expiresAt passes.
 */
#include "ws/LiveSocket.h"

#include "core/Clock.h"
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

LiveSocket::LiveSocket(beast::tcp_stream stream, const WebSocketLimits& limits, std::optional<SignedInUser> user,
                       Language language)
    : m_stream(std::move(stream))
    , m_limits(limits)
    , m_user(std::move(user))
    , m_language(language)
    , m_expiry(m_stream.get_executor())
{
    // The websocket timeout options set below replace the TCP stream's own timer, which is
    // switched off here.
    beast::get_lowest_layer(m_stream).expires_never();
    websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeout.idle_timeout = limits.idleTimeout;
    timeout.keep_alive_pings = true;
    m_stream.set_option(timeout);
    m_stream.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(beast::http::field::server, texts::serverName); }));
    m_stream.read_message_max(limits.messageBytes);
    m_stream.text(true);
}

asio::awaitable<bool> LiveSocket::accept(const UpgradeRequest& request)
{
    auto [ec] = co_await m_stream.async_accept(request, tupleAwaitable);
    if (ec)
        co_return false;
    m_open = true;
    closeWhenExpired();
    // Frames queued before the handshake waited in the outbox; this starts writing them now that
    // the stream is open.
    if (!m_writing)
        writeNext();
    co_return true;
}

asio::awaitable<std::optional<std::string>> LiveSocket::receive()
{
    beast::flat_buffer buffer;
    auto [ec, bytes] = co_await m_stream.async_read(buffer, tupleAwaitable);
    if (ec)
        co_return std::nullopt;
    co_return beast::buffers_to_string(buffer.data());
}

void LiveSocket::send(std::string frame)
{
    // shared_from_this keeps the socket alive until the posted lambda has run, even after the
    // reading coroutine ended; the socket must therefore be owned by a shared_ptr.
    asio::post(m_stream.get_executor(),
               [self = shared_from_this(), frame = std::move(frame)]() mutable { self->enqueue(std::move(frame)); });
}

void LiveSocket::close(std::uint16_t code, std::string reason)
{
    asio::post(m_stream.get_executor(),
               [self = shared_from_this(), code, reason = std::move(reason)]() mutable {
                   self->closeNow(code, std::move(reason));
               });
}

void LiveSocket::enqueue(std::string frame)
{
    // Before the handshake the stream is not open yet, and the frame waits for it.
    if (m_closing || (m_open && !m_stream.is_open()))
        return;
    // For example, with a 65536-byte limit and 60000 bytes already queued, a 10000-byte frame
    // closes the socket with 1008 instead of being queued.
    if (m_outboxBytes + frame.size() > m_limits.outboxBytes) {
        closeNow(close_codes::policyViolation, "reader too slow");
        return;
    }
    m_outboxBytes += frame.size();
    m_outbox.push_back(std::move(frame));
    // Before the handshake m_open is false, so frames only accumulate until accept starts the
    // writes.
    if (m_open && !m_writing)
        writeNext();
}

void LiveSocket::writeNext()
{
    if (m_outbox.empty() || m_closing) {
        m_writing = false;
        return;
    }
    m_writing = true;
    m_stream.async_write(asio::buffer(m_outbox.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        // The frame stays at the front of the deque during the write because the buffer points
        // into it; it is popped only on completion.
        self->m_outboxBytes -= self->m_outbox.front().size();
        self->m_outbox.pop_front();
        if (ec) {
            self->m_writing = false;
            // After a failed write the remaining frames are discarded and no further write is
            // started.
            self->m_outbox.clear();
            self->m_outboxBytes = 0;
            return;
        }
        // When closeNow has run meanwhile, this call sees m_closing and clears m_writing instead
        // of writing again.
        self->writeNext();
    });
}

void LiveSocket::closeNow(std::uint16_t code, std::string reason)
{
    // A second close does nothing, so the first code and reason win.
    if (m_closing || !m_stream.is_open())
        return;
    m_closing = true;
    m_expiry.cancel();
    // The frames not yet started are dropped at once, so a slow reader holds no memory while it closes;
    // the one being written stays until Beast is done with it.
    const std::size_t kept = m_writing ? 1 : 0;
    while (m_outbox.size() > kept) {
        m_outboxBytes -= m_outbox.back().size();
        m_outbox.pop_back();
    }
    // The completion lambda holds `self`, keeping the socket alive until the closing handshake
    // ends.
    m_stream.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason), [self = shared_from_this()](beast::error_code) {});
}

void LiveSocket::closeWhenExpired()
{
    if (!m_user)
        return;
    // An expiry already in the past is clamped to zero, so the timer fires at once.
    m_expiry.expires_after(std::chrono::seconds(std::max<std::int64_t>(0, m_user->expiresAt - unixNow())));
    // A weak pointer keeps the timer from holding the socket alive; the cancel in closeNow
    // completes the wait with an error, which does nothing.
    m_expiry.async_wait([weak = weak_from_this()](beast::error_code ec) {
        if (const auto self = weak.lock(); self && !ec)
            self->closeNow(close_codes::tokenRevoked, "session expired");
    });
}
