#include "LiveClient.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/json/parse.hpp>

#include <array>
#include <cstdint>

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

void LiveClient::sendExpectingClose(const std::string& text)
{
    // One masked text frame written straight to the socket: a write error inside Beast would mark the stream
    // failed, and the close frame already received would then never be read.
    std::string frame(1, char(0x81));
    const std::uint64_t length = text.size();
    if (length < 126) {
        frame += char(0x80 | length);
    } else if (length <= 0xffff) {
        frame += char(0x80 | 126);
        for (int shift = 8; shift >= 0; shift -= 8)
            frame += char((length >> shift) & 0xff);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((length >> shift) & 0xff);
    }
    constexpr std::array<unsigned char, 4> mask{0x5a, 0x17, 0xc3, 0x8e};
    frame.append(mask.begin(), mask.end());
    for (std::size_t i = 0; i < text.size(); ++i)
        frame += char(static_cast<unsigned char>(text[i]) ^ mask[i % mask.size()]);
    boost::system::error_code cutShort;
    asio::write(m_socket.next_layer(), asio::buffer(frame), cutShort);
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
