#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/json/object.hpp>

#include <chrono>
#include <optional>
#include <string>

// An app's live socket as the tests hold it: `/ws/chat?token=` on the server under test, blocking reads
// that give up after a time-out so that a frame that never comes fails the test instead of hanging it.
class LiveClient
{
public:
    LiveClient(unsigned short port, const std::string& token, std::chrono::seconds timeout = std::chrono::seconds(10));

    void send(const std::string& text);
    // A frame the server is expected to refuse by closing the socket, which it may do before reading the
    // frame to its end: a write cut short that way is no failure, and the close can still be read after it.
    void sendExpectingClose(const std::string& text);
    // The next frame; nothing once the socket closed (closeCode() then tells how) or the wait ran out.
    std::optional<boost::json::object> next();
    // The next frame of this type, skipping others; nothing as above.
    std::optional<boost::json::object> nextOf(const std::string& type);
    // The close code the server sent, 0 while none came.
    int closeCode() const;
    // Reads until the server closes; its close code, or 0 when the wait ran out first.
    int waitForClose();

private:
    boost::asio::io_context m_context;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> m_socket;
    std::chrono::seconds m_timeout;
};
