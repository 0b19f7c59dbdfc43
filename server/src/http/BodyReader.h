#pragma once

#include "http/Route.h"

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

struct Request;
struct SessionContext;

// Reads the body of a request whose headers were read and admitted, in the form its route declared:
// text into Request::body, an upload into Request::form (its files on disk, never whole in memory).
class BodyReader
{
public:
    using HeaderParser = boost::beast::http::request_parser<boost::beast::http::empty_body>;

    BodyReader(boost::beast::tcp_stream& stream, boost::beast::flat_buffer& buffer, const SessionContext& context);

    // Takes over the parser. Throws a Problem for a body it refuses (too large, malformed, a file of
    // another type); false when the peer went away or was too slow.
    boost::asio::awaitable<bool> read(HeaderParser& parser, const Body& body, Request& request);

private:
    boost::asio::awaitable<bool> readText(HeaderParser& parser, const Body& body, Request& request);
    boost::asio::awaitable<bool> readUpload(HeaderParser& parser, const Body& body, Request& request);

    boost::beast::tcp_stream& m_stream;
    boost::beast::flat_buffer& m_buffer;
    const SessionContext& m_context;
};
