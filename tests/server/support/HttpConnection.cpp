/*
 * A blocking loopback HTTP client for tests, built on Beast over an Asio TCP socket whose context,
 * socket and read buffer live in a private State. request() builds one HTTP/1.1 message, writes it
 * and reads its answer. send() and shutdownSend() put raw bytes on the wire, and the read and
 * probe methods then look at what came back. The buffer outlives each read, so bytes the server
 * sent past one answer wait there for the next read and count in answerPending(). Kernel send and
 * receive time-outs bound every blocking call.
 */
#include "HttpConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/json/parse.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <stdexcept>

namespace asio = boost::asio;
namespace http = boost::beast::http;

boost::json::value HttpAnswer::json() const
{
    // The throwing overload, so a body that is not JSON fails the test with an exception.
    return boost::json::parse(body);
}

std::string HttpAnswer::detail() const
{
    boost::system::error_code ec;
    // The error-code overload, so an empty or non-JSON body yields "" instead of throwing.
    const auto value = boost::json::parse(body, ec);
    if (ec || !value.is_object())
        return "";
    const auto* detail = value.as_object().if_contains("detail");
    return detail && detail->is_string() ? std::string(detail->as_string()) : "";
}

std::string HttpAnswer::header(const std::string& lowerCaseName) const
{
    // Lookup is exact: read() stores lower-cased names, so a mixed-case name finds nothing.
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? "" : it->second;
}

struct HttpConnection::State
{
    asio::io_context context;
    asio::ip::tcp::socket socket{context};
    boost::beast::flat_buffer buffer;
};

HttpConnection::HttpConnection(unsigned short port, std::chrono::seconds timeout)
    : HttpConnection(port, "127.0.0.1", timeout)
{
}

HttpConnection::HttpConnection(unsigned short port, const std::string& sourceAddress, std::chrono::seconds timeout)
    : m_state(std::make_unique<State>())
{
    m_state->socket.open(asio::ip::tcp::v4());
    // Port 0 lets the system pick the source port; binding before connect is what fixes the source
    // address.
    m_state->socket.bind({asio::ip::make_address(sourceAddress), 0});
    m_state->socket.connect({asio::ip::make_address("127.0.0.1"), port});
    // Whole seconds only; blocking reads and writes then fail after this limit instead of waiting.
    timeval limit{static_cast<time_t>(timeout.count()), 0};
    setsockopt(m_state->socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(m_state->socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

HttpConnection::~HttpConnection() = default;

HttpAnswer HttpConnection::request(std::string_view method, std::string_view target,
                                   std::optional<std::string> body, const Headers& headers)
{
    http::request<http::string_body> message;
    message.method_string(method);
    message.target(target);
    message.version(11);
    message.set(http::field::host, "127.0.0.1");
    // set() replaces an existing field, so a caller's Host overrides the default above.
    for (const auto& [name, value] : headers)
        message.set(name, value);
    if (body) {
        message.body() = *body;
        // A caller's own Content-Type is kept; JSON is only the default.
        if (message[http::field::content_type].empty())
            message.set(http::field::content_type, "application/json");
    }
    message.prepare_payload();
    http::write(m_state->socket, message);
    return readAnswer();
}

bool HttpConnection::send(std::string_view bytes)
{
    boost::system::error_code ec;
    asio::write(m_state->socket, asio::buffer(bytes.data(), bytes.size()), ec);
    return !ec;
}

void HttpConnection::shutdownSend()
{
    boost::system::error_code ignored;
    m_state->socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
}

HttpAnswer HttpConnection::readAnswer()
{
    return read(false);
}

HttpAnswer HttpConnection::readAnswerToHead()
{
    return read(true);
}

HttpAnswer HttpConnection::read(bool toHead)
{
    http::response_parser<http::string_body> parser;
    // With skip(true) the parser stops after the headers even when they announce a body, as an
    // answer to HEAD requires.
    parser.skip(toHead);
    parser.body_limit(64 * 1024 * 1024);
    // Reads through the shared buffer, so surplus bytes after this answer stay for the next call.
    http::read(m_state->socket, m_state->buffer, parser);
    const auto& message = parser.get();
    HttpAnswer answer;
    answer.status = static_cast<int>(message.result_int());
    for (const auto& field : message) {
        std::string name(field.name_string());
        // Map assignment means a repeated header keeps only its last value.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        answer.headers[name] = std::string(field.value());
    }
    answer.body = message.body();
    return answer;
}

bool HttpConnection::answerPending(std::chrono::milliseconds wait)
{
    // Bytes already buffered by an earlier read are pending without asking the socket.
    if (m_state->buffer.size() > 0)
        return true;
    pollfd descriptor{m_state->socket.native_handle(), POLLIN, 0};
    // poll() returns 0 on time-out and -1 on error, both false; an end of stream is readable and
    // so also counts as pending.
    return poll(&descriptor, 1, static_cast<int>(wait.count())) > 0;
}

bool HttpConnection::closedByServer()
{
    char byte = 0;
    boost::system::error_code ec;
    // Blocks until a byte, end of stream or the receive time-out; a received byte or a time-out
    // both give false, and the byte is consumed outside the buffer.
    m_state->socket.read_some(asio::buffer(&byte, 1), ec);
    return ec == asio::error::eof || ec == asio::error::connection_reset;
}
