#include "http/Session.h"

#include "core/AcceptLanguage.h"
#include "core/Texts.h"
#include "http/ClientAddress.h"
#include "http/ConnectionsPerAddress.h"
#include "http/ProblemAnswer.h"
#include "http/MultipartParser.h"
#include "http/ReadRefusal.h"
#include "http/Request.h"
#include "http/RequestFraming.h"
#include "http/RequestTracker.h"
#include "http/SessionContext.h"
#include "http/SignInCheck.h"
#include "http/Target.h"
#include "ws/Hub.h"
#include "ws/WebSocketRoutes.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <array>
#include <iostream>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr auto tupleAwaitable = asio::as_tuple(asio::use_awaitable);
constexpr unsigned defaultHttpVersion = 11;

std::string addressOf(const asio::ip::tcp::socket& socket)
{
    boost::system::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    if (ec)
        return "unknown";
    return canonicalAddress(endpoint.address().to_string());
}

HeaderList headersOf(const http::fields& fields)
{
    HeaderList headers;
    for (const auto& field : fields)
        headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return headers;
}

// Every Accept-Language field of the request, read as the one list they make together.
Language languageOf(const http::fields& fields)
{
    std::string joined;
    const auto [first, last] = fields.equal_range(http::field::accept_language);
    for (auto field = first; field != last; ++field) {
        if (!joined.empty())
            joined += ',';
        joined += field->value();
    }
    return languageFromAcceptLanguage(joined);
}

// Refuses, from the headers alone, a body the route cannot take.
void checkAnnouncedBody(const BodyReader::HeaderParser& parser, const Body& body)
{
    const auto length = parser.content_length();
    const bool hasBody = parser.chunked() || (length && *length > 0);
    if (!hasBody) {
        if (body.kind() == Body::Kind::multipart)
            throw Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartTruncated));
        return;
    }
    if (body.kind() == Body::Kind::none)
        throw Problem(ProblemCode::bodyTooLarge, texts::noBodyExpected);
    if (length && *length > body.limit())
        throw Problem(ProblemCode::bodyTooLarge, texts::bodyTooLarge);
    if (body.kind() == Body::Kind::multipart
        && !MultipartParser::boundaryOf(parser.get()[http::field::content_type]))
        throw Problem(ProblemCode::unsupportedMediaType, texts::notMultipart);
}

} // namespace

Session::Session(asio::ip::tcp::socket socket, const SessionContext& context)
    : m_stream(std::move(socket))
    // Past the header, only a chunk header or trailer stays in the buffer unparsed: the cap stops one
    // that never ends.
    , m_buffer(context.settings.http.headerBytes + constants::framingBytes)
    , m_peerAddress(addressOf(m_stream.socket()))
    , m_context(context)
    , m_bodies(m_stream, m_buffer, context)
{
    // Lets a write try the socket at once and hand what is left to an asynchronous write.
    boost::system::error_code ignored;
    m_stream.socket().non_blocking(true, ignored);
}

asio::awaitable<void> Session::run()
{
    // Counted for as long as the connection stays open, a WebSocket included.
    const std::optional<ConnectionsPerAddress::Slot> slot = m_context.connections.open(m_peerAddress);
    if (!slot) {
        co_await refuse(answerTo(Problem(ProblemCode::busy, texts::tooManyConnections), Language::french),
                        defaultHttpVersion);
        co_return;
    }
    // Awaited values go through named locals: g++ 12 miscompiles some co_await inside conditions.
    for (;;) {
        const bool requestStarted = co_await waitForRequest();
        if (!requestStarted)
            co_return;
        std::optional<RequestTracker::Scope> busy(std::in_place, m_context.tracker);
        HeaderParser parser;
        const bool headerRead = co_await readHeader(parser);
        if (!headerRead)
            co_return;

        if (beast::websocket::is_upgrade(parser.get())) {
            busy.reset();   // a socket that stays open must not hold up a graceful stop
            co_await upgrade(parser.release());
            co_return;
        }

        const unsigned version = parser.get().version();
        const bool wantsKeepAlive = parser.get().keep_alive();
        const bool headersOnly = parser.get().method() == http::verb::head;
        Exchange exchange = co_await respond(parser);
        if (!exchange.response)
            co_return;
        const bool keepAlive = wantsKeepAlive && exchange.bodyRead && !m_context.tracker.draining();
        const bool written = co_await write(std::move(*exchange.response), version, keepAlive, headersOnly);
        if (!written)
            co_return;
        if (!keepAlive) {
            co_await closeGracefully();
            co_return;
        }
    }
}

asio::awaitable<bool> Session::waitForRequest()
{
    if (m_buffer.size() > 0)
        co_return true;
    m_stream.expires_after(m_context.settings.http.idleTimeout);
    auto [ec, bytes] = co_await m_stream.async_read_some(m_buffer.prepare(constants::firstReadBytes), tupleAwaitable);
    if (ec)
        co_return false;
    m_buffer.commit(bytes);
    co_return true;
}

// The headers within the read time-out; false (after answering what can be answered) when they are too
// large, malformed, too slow or the peer left.
asio::awaitable<bool> Session::readHeader(HeaderParser& parser)
{
    m_stream.expires_after(m_context.settings.http.readTimeout);
    parser.header_limit(static_cast<std::uint32_t>(m_context.settings.http.headerBytes));
    // Each route has its own limit, checked once the route is known.
    parser.body_limit(boost::none);
    auto [ec, bytes] = co_await http::async_read_header(m_stream, m_buffer, parser, tupleAwaitable);
    if (ec) {
        // The header was not read whole: its Accept-Language is not known.
        if (auto refusal = readRefusal(ec))
            co_await refuse(answerTo(*refusal, Language::french), defaultHttpVersion);
        co_return false;
    }
    // Beast holds to its limit only what it had not parsed yet when more bytes came, so a header a few
    // dozen bytes over could pass; `bytes` is the whole header it parsed.
    if (bytes > m_context.settings.http.headerBytes) {
        co_await refuse(answerTo(*readRefusal(http::error::header_limit), languageOf(parser.get())),
                        parser.get().version());
        co_return false;
    }
    if (auto refusal = framingRefusal(parser.get(), parser.chunked())) {
        co_await refuse(answerTo(*refusal, languageOf(parser.get())), parser.get().version());
        co_return false;
    }
    co_return true;
}

// The answer to one request: refusals decided from its headers come before its body is read; nothing
// when the peer went away or was too slow while its body was read.
asio::awaitable<Session::Exchange> Session::respond(HeaderParser& parser)
{
    Exchange exchange;
    exchange.bodyRead = parser.is_done();
    Request request;
    request.language = languageOf(parser.get());
    try {
        const Router::Match match = admit(parser.get(), request);
        checkAnnouncedBody(parser, *match.body);
        if (!exchange.bodyRead) {
            const bool proceed = co_await continueIfAsked(parser.get());
            if (!proceed)
                co_return Exchange{};
            const bool read = co_await m_bodies.read(parser, *match.body, request);
            if (!read)
                co_return Exchange{};
            exchange.bodyRead = true;
        }
        exchange.response = co_await (*match.handler)(request);
    } catch (const Problem& problem) {
        exchange.response = answerTo(problem, request.language);
    } catch (const std::exception& error) {
        // The path only: queries may carry tokens, bodies passwords.
        std::cerr << "kolavia-server: " << parser.get().method_string() << ' ' << request.path << " failed: " << error.what() << std::endl;
        exchange.response = answerTo(Problem(ProblemCode::internal, texts::internalError), request.language);
    }
    co_return exchange;
}

// Route, parameters and user, from the request line and headers alone.
Router::Match Session::admit(const RequestHead& head, Request& request) const
{
    Target target = Target::parse(head.target());
    Router::Match match = m_context.router.match(head.method(), target.path);
    request.method = head.method();
    request.path = std::move(target.path);
    request.query = std::move(target.query);
    request.params = std::move(match.params);
    request.headers = headersOf(head.base());
    request.remoteAddress = clientAddress(m_peerAddress, request.headers, m_context.settings.trustedProxies);
    if (match.access == Access::signedIn)
        request.signedIn = m_context.signIn.require(request);
    return match;
}

asio::awaitable<bool> Session::continueIfAsked(const RequestHead& head)
{
    if (!beast::iequals(head[http::field::expect], "100-continue"))
        co_return true;
    http::response<http::empty_body> proceed{http::status::continue_, head.version()};
    auto [ec, bytes] = co_await http::async_write(m_stream, proceed, tupleAwaitable);
    co_return !ec;
}

asio::awaitable<void> Session::upgrade(RequestHead head)
{
    std::optional<Target> target;
    std::optional<SignedInUser> user;
    const WebSocketRoutes::Route* route = nullptr;
    std::optional<Response> refusal;
    try {
        target = Target::parse(head.target());
        route = m_context.webSockets.find(target->path);
        if (!route)
            throw Problem(ProblemCode::notFound, texts::noWebSocketHere);
        if (route->access == Access::signedIn) {
            const auto token = target->query.find("token");
            user = m_context.signIn.requireToken(token == target->query.end() ? std::string_view{} : token->second);
        }
    } catch (const Problem& problem) {
        refusal = answerTo(problem, languageOf(head));
    }
    if (refusal) {
        co_await refuse(std::move(*refusal), head.version());
        co_return;
    }

    const auto socket = std::make_shared<LiveSocket>(std::move(m_stream), m_context.settings.webSocket,
                                                     std::move(user), languageOf(head));
    // Listed before the handshake: a frame sent to the user once the peer may believe the socket open is
    // kept until it is, never lost.
    const Hub::Registration listed = m_context.hub.add(socket);
    const bool accepted = co_await socket->accept(head);
    if (!accepted)
        co_return;
    try {
        co_await route->handler(*socket);
    } catch (const std::exception& error) {
        std::cerr << "kolavia-server: WebSocket " << target->path << " failed: " << error.what() << std::endl;
    }
}

asio::awaitable<bool> Session::write(Response response, unsigned version, bool keepAlive, bool headersOnly)
{
    http::response<http::string_body> message{response.status, version};
    message.set(http::field::server, texts::serverName);
    message.set(http::field::content_type, "application/json");
    for (const auto& [name, value] : response.headers)
        message.set(name, value);
    message.keep_alive(keepAlive);
    if (response.file) {
        message.content_length(response.file->length);
    } else {
        message.body() = std::move(response.body);
        message.prepare_payload();
    }

    http::response_serializer<http::string_body> serializer(message);
    if (!headersOnly && !response.file) {
        // Most answers fit the socket's send buffer: written at once, they need no timer.
        beast::error_code ec;
        http::write(m_stream.socket(), serializer, ec);
        if (ec != asio::error::would_block)
            co_return !ec;
        m_stream.expires_after(m_context.settings.http.writeTimeout);
        auto [asyncError, bytes] = co_await http::async_write(m_stream, serializer, tupleAwaitable);
        co_return !asyncError;
    }
    m_stream.expires_after(m_context.settings.http.writeTimeout);
    auto [ec, bytes] = co_await http::async_write_header(m_stream, serializer, tupleAwaitable);
    if (ec)
        co_return false;
    if (headersOnly)
        co_return true;
    co_return co_await sendFile(*response.file);
}

// False when the file could not be read to the promised length: the connection must then end, since
// the answer's length is already on the wire.
asio::awaitable<bool> Session::sendFile(FileSlice& slice)
{
    beast::error_code ec;
    slice.file.seek(slice.offset, ec);
    if (ec)
        co_return false;
    std::vector<char> chunk(constants::ioChunkBytes);
    std::uint64_t left = slice.length;
    while (left > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
        const std::size_t got = slice.file.read(chunk.data(), wanted, ec);
        if (ec || got == 0)
            co_return false;
        m_stream.expires_after(m_context.settings.http.writeTimeout);
        auto [writeError, bytes] = co_await asio::async_write(m_stream, asio::buffer(chunk.data(), got), tupleAwaitable);
        if (writeError)
            co_return false;
        left -= got;
    }
    co_return true;
}

asio::awaitable<void> Session::refuse(Response response, unsigned version)
{
    const bool written = co_await write(std::move(response), version, false, false);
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
    m_stream.expires_after(m_context.settings.http.lingerTimeout);
    std::array<char, 16 * 1024> sink;
    for (;;) {
        auto [ec, bytes] = co_await m_stream.async_read_some(asio::buffer(sink), tupleAwaitable);
        if (ec)
            break;
    }
    m_stream.close();
}
