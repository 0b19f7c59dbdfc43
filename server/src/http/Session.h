#pragma once

#include "http/BodyReader.h"
#include "http/Response.h"
#include "http/Router.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include <optional>

struct Request;
struct SessionContext;

// One client connection: reads requests under the limits, decides from the headers alone which route
// answers and whether it may send its body (so refusals come before the body is read), reads the body
// the route takes, and writes the answers, keeping the connection alive between requests until the
// client or a time-out ends it. WebSocket upgrades are handed to their route. A connection beyond its
// peer's cap is answered 503 and closed before anything is read.
class Session
{
public:
    Session(boost::asio::ip::tcp::socket socket, const SessionContext& context);

    boost::asio::awaitable<void> run();

private:
    using HeaderParser = BodyReader::HeaderParser;
    using RequestHead = boost::beast::http::request<boost::beast::http::empty_body>;

    // An answer, and whether the request's body was read to its end (else the connection must close).
    struct Exchange
    {
        std::optional<Response> response;
        bool bodyRead = false;
    };

    boost::asio::awaitable<bool> waitForRequest();
    boost::asio::awaitable<bool> readHeader(HeaderParser& parser);
    boost::asio::awaitable<Exchange> respond(HeaderParser& parser);
    Router::Match admit(const RequestHead& head, Request& request) const;
    boost::asio::awaitable<bool> continueIfAsked(const RequestHead& head);
    boost::asio::awaitable<void> upgrade(RequestHead head);
    boost::asio::awaitable<bool> write(Response response, unsigned version, bool keepAlive, bool headersOnly);
    boost::asio::awaitable<bool> sendFile(FileSlice& slice);
    boost::asio::awaitable<void> refuse(Response response, unsigned version);
    boost::asio::awaitable<void> closeGracefully();

    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    std::string m_peerAddress;   // the TCP peer: a proxy, when one stands in front
    const SessionContext& m_context;
    BodyReader m_bodies;
};
