#include "http/Session.h"

#include "core/Texts.h"
#include "http/HttpError.h"
#include "http/Request.h"
#include "http/RequestTracker.h"
#include "http/Router.h"
#include "http/Target.h"
#include "ws/WebSocketRoutes.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <array>
#include <iostream>
#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr auto tupleAwaitable = asio::as_tuple(asio::use_awaitable);
constexpr unsigned defaultHttpVersion = 11;

std::string addressOf(const asio::ip::tcp::socket& socket)
{
    boost::system::error_code ec;
    auto address = socket.remote_endpoint(ec).address();
    if (ec)
        return "unknown";
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

// The answer owed for a request that could not be read; nothing when the peer went away or was too slow.
std::optional<Response> refusalFor(const boost::system::error_code& ec)
{
    if (ec == http::error::body_limit)
        return Response::error(http::status::payload_too_large, texts::bodyTooLarge);
    if (ec == http::error::header_limit)
        return Response::error(http::status::request_header_fields_too_large, texts::headerTooLarge);
    if (ec == http::error::end_of_stream || ec == http::error::partial_message)
        return std::nullopt;
    if (ec.category() == http::make_error_code(http::error::bad_method).category())
        return Response::error(http::status::bad_request, texts::badRequest);
    return std::nullopt;
}

HeaderList headersOf(const http::fields& fields)
{
    HeaderList headers;
    for (const auto& field : fields)
        headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return headers;
}

} // namespace

Session::Session(asio::ip::tcp::socket socket, const Router& router, const WebSocketRoutes& webSockets,
                 const HttpLimits& limits, RequestTracker& tracker)
    : m_stream(std::move(socket))
    , m_remoteAddress(addressOf(m_stream.socket()))
    , m_router(router)
    , m_webSockets(webSockets)
    , m_limits(limits)
    , m_tracker(tracker)
{
}

asio::awaitable<void> Session::run()
{
    // Awaited values go through named locals: g++ 12 miscompiles some co_await inside conditions.
    for (;;) {
        const bool requestStarted = co_await waitForRequest();
        if (!requestStarted)
            co_return;
        std::optional<RequestTracker::Scope> busy(std::in_place, m_tracker);
        std::optional<BeastRequest> request = co_await readRequest();
        if (!request)
            co_return;

        if (beast::websocket::is_upgrade(*request)) {
            busy.reset();   // a socket that stays open must not hold up a graceful stop
            co_await upgrade(std::move(*request));
            co_return;
        }

        Response response = co_await dispatch(*request);
        const bool keepAlive = request->keep_alive() && !m_tracker.draining();
        const bool written = co_await write(std::move(response), request->version(), keepAlive);
        if (!written)
            co_return;
        if (!keepAlive) {
            co_await closeGracefully();
            co_return;
        }
    }
}

// The whole request within the read time-out; nothing (after answering what can be answered) when
// it is too large, malformed, too slow or the peer left.
asio::awaitable<std::optional<Session::BeastRequest>> Session::readRequest()
{
    m_stream.expires_after(m_limits.readTimeout);
    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(m_limits.headerBytes));
    parser.body_limit(m_limits.bodyBytes);

    auto [headerError, headerBytes] = co_await http::async_read_header(m_stream, m_buffer, parser, tupleAwaitable);
    if (headerError) {
        if (auto refusal = refusalFor(headerError))
            co_await refuse(*refusal, defaultHttpVersion);
        co_return std::nullopt;
    }
    if (!parser.is_done()) {
        if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
            http::response<http::empty_body> proceed{http::status::continue_, parser.get().version()};
            auto [continueError, continueBytes] = co_await http::async_write(m_stream, proceed, tupleAwaitable);
            if (continueError)
                co_return std::nullopt;
        }
        auto [bodyError, bodyBytes] = co_await http::async_read(m_stream, m_buffer, parser, tupleAwaitable);
        if (bodyError) {
            if (auto refusal = refusalFor(bodyError))
                co_await refuse(*refusal, parser.get().version());
            co_return std::nullopt;
        }
    }
    m_stream.expires_never();
    co_return parser.release();
}

asio::awaitable<void> Session::upgrade(BeastRequest request)
{
    const std::string_view target = request.target();
    const auto* handler = m_webSockets.find(target.substr(0, target.find('?')));
    if (!handler) {
        co_await refuse(Response::error(http::status::not_found, texts::noWebSocketHere), request.version());
        co_return;
    }
    co_await (*handler)(std::move(m_stream), std::move(m_buffer), std::move(request));
}

asio::awaitable<bool> Session::waitForRequest()
{
    if (m_buffer.size() > 0)
        co_return true;
    m_stream.expires_after(m_limits.idleTimeout);
    auto [ec, bytes] = co_await m_stream.async_read_some(m_buffer.prepare(constants::firstReadBytes), tupleAwaitable);
    if (ec)
        co_return false;
    m_buffer.commit(bytes);
    co_return true;
}

asio::awaitable<Response> Session::dispatch(BeastRequest& beastRequest)
{
    std::optional<Response> answer;
    Request request;
    try {
        Target target = Target::parse(beastRequest.target());
        Router::Match match = m_router.match(beastRequest.method(), target.path);
        request.method = beastRequest.method();
        request.path = std::move(target.path);
        request.query = std::move(target.query);
        request.params = std::move(match.params);
        request.headers = headersOf(beastRequest.base());
        request.body = std::move(beastRequest.body());
        request.remoteAddress = m_remoteAddress;
        answer = co_await (*match.handler)(request);
    } catch (const HttpError& error) {
        answer = Response::error(error.status(), error.what(), error.headers());
    } catch (const std::exception& error) {
        // The path only: queries may carry tokens, bodies passwords.
        std::cerr << "kolavia-server: " << beastRequest.method_string() << ' ' << request.path
                  << " failed: " << error.what() << std::endl;
        answer = Response::error(http::status::internal_server_error, texts::internalError);
    }
    co_return std::move(*answer);
}

asio::awaitable<bool> Session::write(Response response, unsigned version, bool keepAlive)
{
    http::response<http::string_body> message{response.status, version};
    message.set(http::field::server, texts::serverName);
    message.set(http::field::content_type, "application/json");
    for (const auto& [name, value] : response.headers)
        message.set(name, value);
    message.keep_alive(keepAlive);
    message.body() = std::move(response.body);
    message.prepare_payload();

    m_stream.expires_after(m_limits.writeTimeout);
    auto [ec, bytes] = co_await http::async_write(m_stream, message, tupleAwaitable);
    co_return !ec;
}

asio::awaitable<void> Session::refuse(Response response, unsigned version)
{
    const bool written = co_await write(std::move(response), version, false);
    if (written)
        co_await closeGracefully();
    co_return;
}

// Closing with unread request bytes pending makes the kernel reset the connection, and a reset can
// destroy the answer before the client reads it; so stop sending, drain briefly, then close.
asio::awaitable<void> Session::closeGracefully()
{
    boost::system::error_code ignored;
    m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    m_stream.expires_after(m_limits.lingerTimeout);
    std::array<char, 16 * 1024> sink;
    for (;;) {
        auto [ec, bytes] = co_await m_stream.async_read_some(asio::buffer(sink), tupleAwaitable);
        if (ec)
            break;
    }
    m_stream.close();
}
