#include "LiveClient.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/json/parse.hpp>

#include <sys/socket.h>
#include <sys/time.h>

namespace asio = boost::asio;
namespace beast = boost::beast;

LiveClient::LiveClient(unsigned short port, const std::string& token, std::chrono::seconds timeout)
    : m_socket(m_context)
{
    m_socket.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
    const timeval wait{static_cast<time_t>(timeout.count()), 0};
    ::setsockopt(m_socket.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    m_socket.handshake("127.0.0.1", "/ws/chat?token=" + token);
    m_socket.text(true);
}

void LiveClient::send(const std::string& text)
{
    m_socket.write(asio::buffer(text));
}

std::optional<boost::json::object> LiveClient::next()
{
    beast::flat_buffer buffer;
    beast::error_code ec;
    m_socket.read(buffer, ec);
    if (ec)
        return std::nullopt;
    return boost::json::parse(beast::buffers_to_string(buffer.data())).as_object();
}

std::optional<boost::json::object> LiveClient::nextOf(const std::string& type)
{
    for (;;) {
        auto frame = next();
        if (!frame || frame->at("type") == boost::json::value(type))
            return frame;
    }
}

int LiveClient::closeCode() const
{
    return m_socket.reason().code;
}

int LiveClient::waitForClose()
{
    while (next()) {
    }
    return closeCode();
}
