/*
 * Tests WebSocket routes by registering an echo route at /test/echo that requires a signed-in
 * user, then connecting to it with a Beast client stream driven on the fixture's own io_context.
 * The token travels in the query string; a refused token must get an ordinary 401 answer before
 * any upgrade, and stopping the server must close open sockets as going away.
 */
#include "support/ServerHarness.h"

#include "ws/WebSocketRoutes.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <gmock/gmock.h>

#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// Greets with the user's id, then echoes every message until the socket closes.
asio::awaitable<void> echo(LiveSocket& socket)
{
    // The first message is the user's id, which the tests compare with the registered account.
    socket.send(socket.user()->userId);
    for (;;) {
        const auto message = co_await socket.receive();
        // An empty result means the socket has closed, which ends the handler.
        if (!message)
            co_return;
        socket.send(*message);
    }
}

} // namespace

class WebSocketTest : public SqliteServerTest
{
protected:
    void SetUp() override
    {
        extraRoutes = [](Server& server) { server.webSocketRoutes().add("/test/echo", Access::signedIn, echo); };
        SqliteServerTest::SetUp();
    }

    // A client socket opened on the echo route with this token; throws when the handshake is refused.
    websocket::stream<asio::ip::tcp::socket>& open(const std::string& token)
    {
        // Each call replaces any earlier stream, so the fixture holds one client socket at a time.
        m_socket.emplace(m_context);
        m_socket->next_layer().connect({asio::ip::make_address("127.0.0.1"), port()});
        // Beast's handshake throws on any answer other than an accepted upgrade.
        m_socket->handshake("127.0.0.1", "/test/echo?token=" + token);
        return *m_socket;
    }

    std::string read()
    {
        beast::flat_buffer buffer;
        // Blocks until one complete message has arrived.
        m_socket->read(buffer);
        return beast::buffers_to_string(buffer.data());
    }

private:
    asio::io_context m_context;
    std::optional<websocket::stream<asio::ip::tcp::socket>> m_socket;
};

TEST_F(WebSocketTest, ATokenInTheQueryOpensTheSocketForItsUser)
{
    const auto account = registerUser("socket@example.cm");
    auto& socket = open(std::string(account.at("access_token").as_string()));

    EXPECT_EQ(read(), account.at("user").at("id").as_string());
    socket.write(asio::buffer(std::string("bonjour")));
    EXPECT_EQ(read(), "bonjour");
}

TEST_F(WebSocketTest, AMissingOrUnknownTokenIsRefusedBeforeTheHandshake)
{
    // No token, an empty token and an unknown token, each sent as a plain HTTP request with
    // upgrade headers so the 401 and its detail can be read.
    for (const std::string target : {"/test/echo", "/test/echo?token=", "/test/echo?token=nope"}) {
        HttpConnection connection(port());
        const HttpAnswer answer = connection.request(
            "GET", target, std::nullopt,
            {{"Connection", "Upgrade"}, {"Upgrade", "websocket"}, {"Sec-WebSocket-Version", "13"},
             {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}});
        EXPECT_EQ(answer.status, 401) << target;
        EXPECT_FALSE(answer.detail().empty()) << target;
    }
}

TEST_F(WebSocketTest, AStoppingServerClosesOpenSocketsAsGoingAway)
{
    auto& socket = open(tokenOfNewUser("leaving@example.cm"));
    // Consumes the greeting so the next read waits on the close.
    read();

    // stop() runs on another thread because the read below blocks this one; the thread is joined
    // once the read returns.
    std::thread stopper([this] { stop(); });
    beast::flat_buffer buffer;
    beast::error_code ec;
    socket.read(buffer, ec);
    stopper.join();

    // The read must end with a clean close whose code is going_away.
    EXPECT_EQ(ec, websocket::error::closed) << ec.message();
    EXPECT_EQ(socket.reason().code, websocket::close_code::going_away);
}
