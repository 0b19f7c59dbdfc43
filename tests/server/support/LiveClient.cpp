#include "LiveClient.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/json/parse.hpp>


namespace asio = boost::asio;
namespace beast = boost::beast;

LiveClient::LiveClient(unsigned short port, const std::string& token, std::chrono::seconds timeout)
    : m_socket(m_context), m_timeout(timeout)
{
    m_socket.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
    m_socket.handshake("127.0.0.1", "/ws/chat?token=" + token);
    m_socket.text(true);
    // Each message goes out as one frame, as the app's socket sends it, so a size limit is met by one frame.
    m_socket.auto_fragment(false);
}

void LiveClient::send(const std::string& text)
{
    m_socket.write(asio::buffer(text));
}

std::optional<boost::json::object> LiveClient::next()
{
    // Asynchronous under a deadline: a blocking read would wait for ever for a frame that never comes.
    beast::flat_buffer buffer;
    std::optional<beast::error_code> result;
    m_socket.async_read(buffer, [&](beast::error_code ec, std::size_t) { result = ec; });
    m_context.restart();
    m_context.run_for(m_timeout);
    if (!result) {
        m_socket.next_layer().cancel();
        m_context.restart();
        m_context.run();
        return std::nullopt;
    }
    if (*result)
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
