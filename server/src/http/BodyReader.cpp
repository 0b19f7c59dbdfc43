/*
 * Reads a request body after its headers, either whole into a string or streamed in chunks through
 * MultipartParser into an UploadCollector. read picks the path from the route's Body kind. Each
 * path moves the header parser into a parser of its own body type and applies Body::limit. Read
 * errors go through readRefusal: a refusal is thrown, otherwise the coroutine returns false.
 */
#include "http/BodyReader.h"

#include "core/Texts.h"
#include "core/Problem.h"
#include "http/MultipartParser.h"
#include "http/ReadRefusal.h"
#include "http/Request.h"
#include "http/SessionContext.h"
#include "http/UploadCollector.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr auto tupleAwaitable = asio::as_tuple(asio::use_awaitable);

// Throws the refusal owed for a failed read; returns when nobody is left to answer.
void refuseFailedRead(const boost::system::error_code& error)
{
    if (auto refusal = readRefusal(error))
        throw *refusal;
}

} // namespace

BodyReader::BodyReader(beast::tcp_stream& stream, beast::flat_buffer& buffer, const SessionContext& context)
    : m_stream(stream)
    , m_buffer(buffer)
    , m_context(context)
{
}

asio::awaitable<bool> BodyReader::read(HeaderParser& parser, const Body& body, Request& request)
{
    if (body.kind() == Body::Kind::multipart)
        co_return co_await readUpload(parser, body, request);
    co_return co_await readText(parser, body, request);
}

asio::awaitable<bool> BodyReader::readText(HeaderParser& header, const Body& body, Request& request)
{
    http::request_parser<http::string_body> parser(std::move(header));
    // A body over the limit fails the read, and that error goes through refuseFailedRead.
    parser.body_limit(body.limit());
    auto [error, bytes] = co_await http::async_read(m_stream, m_buffer, parser, tupleAwaitable);
    if (error) {
        refuseFailedRead(error);
        co_return false;
    }
    request.body = std::move(parser.get().body());
    co_return true;
}

asio::awaitable<bool> BodyReader::readUpload(HeaderParser& header, const Body& body, Request& request)
{
    const UploadLimits& limits = m_context.settings.upload;
    const auto boundary = MultipartParser::boundaryOf(header.get()[http::field::content_type]);
    if (!boundary)
        throw Problem(ProblemCode::unsupportedMediaType, texts::notMultipart);

    http::request_parser<http::buffer_body> parser(std::move(header));
    parser.body_limit(body.limit());
    // One deadline for the whole upload: the reads below do not renew it.
    m_stream.expires_after(limits.readTimeout);
    UploadCollector collector(m_context.uploadFolder, body.accepted());
    MultipartParser multipart(*boundary, {limits.partHeaderBytes, limits.fieldBytes, body.limit(), limits.parts},
                              collector);
    std::vector<char> chunk(constants::ioChunkBytes);
    try {
        while (!parser.is_done()) {
            // Each pass points the body at the whole chunk; after the read, body().size is what
            // stayed unwritten.
            parser.get().body().data = chunk.data();
            parser.get().body().size = chunk.size();
            auto [error, bytes] = co_await http::async_read(m_stream, m_buffer, parser, tupleAwaitable);
            // need_buffer only means the chunk filled up, so its bytes are fed and the loop reads
            // on.
            if (error && error != http::error::need_buffer) {
                refuseFailedRead(error);
                co_return false;
            }
            // The fed length is chunk.size() minus what stayed: a 4096-byte chunk with 96 bytes
            // left passes 4000.
            multipart.feed(std::string_view(chunk.data(), chunk.size() - parser.get().body().size));
        }
        multipart.finish();
    } catch (const MultipartError& error) {
        // Only multipart errors become the collector's refusal; a Problem thrown for a failed read
        // passes through unchanged.
        throw UploadCollector::refusal(error);
    }
    request.form = collector.take();
    co_return true;
}
