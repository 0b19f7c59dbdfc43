/*
 * Tests the WebSocket endpoint end to end with LiveClient against a SQLite-backed server. It
 * covers error replies to bad frames, the frame size limit, the per-socket frame rate and
 * per-sender ordering of hub messages. It also covers closing a reader that falls behind, closing
 * sockets when their session ends by sign-out, token rotation or expiry, and fan-out of favourite
 * changes to each socket of one user. Tests that change settings stop and start the server so the
 * new limits apply before any client connects. A closeCode of 0 is read as "still open", and an
 * unknown frame's error reply serves as a probe that nothing else was queued before it.
 */
#include "support/LiveClient.h"
#include "support/ServerHarness.h"

#include "Server.h"
#include "ws/Hub.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// One bad frame: the raw text sent, the error code expected back, and the ref expected to be
// echoed, which is empty when the reply must carry none.
struct FrameCase
{
    std::string sent;
    std::string code;
    std::optional<boost::json::value> ref;
};

} // namespace

// The app's one socket, `/ws/chat?token=`: frames in and out, limits and revocation.
class LiveSocketTest : public SqliteServerTest
{
};

TEST_F(LiveSocketTest, AFrameWithoutAShapeOrAHandlerIsAnsweredAndTheSocketStaysOpen)
{
    LiveClient client(port(), tokenOfNewUser("frames@example.cm"));
    // Bad JSON, a non-object, and a missing or non-string type all give malformed_request; a
    // well-formed frame with an unknown type gives unknown_type.
    const std::vector<FrameCase> cases = {
        {"not json", "malformed_request", {}},
        {"[1, 2]", "malformed_request", {}},
        {R"({"text": "no type"})", "malformed_request", {}},
        {R"({"type": 5})", "malformed_request", {}},
        {R"({"type": "nope"})", "unknown_type", {}},
        {R"({"type": "nope", "ref": "r-17"})", "unknown_type", boost::json::value("r-17")},
        {R"({"type": "nope", "ref": 4})", "unknown_type", boost::json::value(4)},
    };
    for (const FrameCase& c : cases) {
        client.send(c.sent);
        const auto frame = client.next();
        ASSERT_TRUE(frame) << c.sent;
        EXPECT_EQ(frame->at("type"), "error") << c.sent;
        EXPECT_EQ(frame->at("code").as_string(), c.code) << c.sent;
        EXPECT_FALSE(frame->at("detail").as_string().empty()) << c.sent;
        // The ref is echoed as given, string or number, and left out when the frame had none;
        // comparing optionals makes a missing ref and an expected one unequal.
        EXPECT_EQ(frame->if_contains("ref") ? std::optional(frame->at("ref")) : std::nullopt, c.ref) << c.sent;
    }
    // The socket is still open after all seven bad frames.
    EXPECT_EQ(client.closeCode(), 0);
}

TEST_F(LiveSocketTest, AFrameOfTheSizeLimitIsReadAndOneByteMoreClosesWith1009)
{
    LiveClient client(port(), tokenOfNewUser("large@example.cm"));
    // Builds a frame of exactly the given byte count by padding between a 25-byte head and a
    // 2-byte tail, so 100 bytes gives 73 'x's. It needs at least 27 bytes.
    const auto frameOfBytes = [](std::size_t bytes) {
        const std::string head = R"({"type": "nope", "pad": ")";
        const std::string tail = R"("})";
        return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
    };
    const std::size_t limit = settings.webSocket.messageBytes;

    client.send(frameOfBytes(limit));
    const auto answer = client.next();
    ASSERT_TRUE(answer) << "a frame of exactly the limit is read and answered";
    EXPECT_EQ(answer->at("type"), "error");
    EXPECT_EQ(answer->at("code"), "unknown_type");
    EXPECT_EQ(client.closeCode(), 0);

    // One byte over the limit makes the server close with 1009, the WebSocket code for a message
    // too big.
    client.sendExpectingClose(frameOfBytes(limit + 1));
    EXPECT_EQ(client.waitForClose(), 1009);
}

TEST_F(LiveSocketTest, ASenderPastItsRateIsToldThenClosedWith1008)
{
    // Five frames per minute; restarting the server applies the limit to the socket opened
    // afterwards.
    settings.webSocket.frames = RateLimit{5, 60s};
    stop();
    start();
    LiveClient client(port(), tokenOfNewUser("fast@example.cm"));

    // Six frames fall within the window: the first five get their normal replies, and the sixth
    // gets rate_limited followed by a 1008 (policy violation) close.
    for (int i = 0; i < 6; ++i)
        client.send(R"({"type": "nope"})");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client.next().value().at("code"), "unknown_type") << i;
    const auto refused = client.next();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->at("code"), "rate_limited");
    EXPECT_EQ(client.waitForClose(), 1008);
}

TEST_F(LiveSocketTest, FramesReachASocketInTheOrderEachSenderSentThem)
{
    const auto account = registerUser("order@example.cm");
    const std::string userId(account.at("user").at("id").as_string());
    LiveClient client(port(), std::string(account.at("access_token").as_string()));

    // Two threads push 300 numbered frames each to the same user at once. The two senders' frames
    // may interleave in any way, but each sender's own numbers must arrive as 0, 1, 2 and so on.
    constexpr int perSender = 300;
    const auto sender = [&](std::string name) {
        for (int i = 0; i < perSender; ++i)
            running().hub().toUser(userId, boost::json::serialize(boost::json::object{{"type", name}, {"n", i}}));
    };
    std::thread first(sender, "a");
    std::thread second(sender, "b");
    first.join();
    second.join();

    // The next number expected from each sender, advanced with each frame received.
    std::map<std::string, std::int64_t> next{{"a", 0}, {"b", 0}};
    for (int received = 0; received < 2 * perSender; ++received) {
        const auto frame = client.next();
        ASSERT_TRUE(frame) << received;
        const std::string from(frame->at("type").as_string());
        EXPECT_EQ(frame->at("n").as_int64(), next[from]++) << from;
    }
}

// stalled never reads, so data for it piles up until the server closes it with 1008. reader takes
// each broadcast before the next is sent and must get all 200 in order.
TEST_F(LiveSocketTest, AReaderThatFallsBehindIsClosedWhileTheOthersKeepReceiving)
{
    LiveClient stalled(port(), tokenOfNewUser("stalled@example.cm"));
    LiveClient reader(port(), tokenOfNewUser("reader@example.cm"));
    // 20 MB in all, more than the kernel's buffers and the 1 MiB outbox together, sent at the pace of the
    // reader that keeps up: the room goes on for it whatever the other does.
    constexpr int frames = 200;
    const std::string padding(100'000, 'x');
    for (int i = 0; i < frames; ++i) {
        running().hub().toAll(boost::json::serialize(boost::json::object{{"type", "bulk"}, {"n", i}, {"pad", padding}}));
        const auto frame = reader.next();
        ASSERT_TRUE(frame) << "frame " << i;
        EXPECT_EQ(frame->at("n").as_int64(), i);
    }

    EXPECT_EQ(stalled.waitForClose(), 1008) << "the reader that never read";
    // The reader that kept up is not closed.
    EXPECT_EQ(reader.closeCode(), 0);
}

// Signing in twice gives two sessions of one account. Signing out one closes both of its sockets
// with 4001 and invalidates its token, while the other session's token and socket keep working.
TEST_F(LiveSocketTest, SignOutEndsTheSessionAndClosesItsSocketsOnly)
{
    registerUser("twice@example.cm");
    const auto signIn = [&] {
        const HttpAnswer answer =
            call("POST", "/login", boost::json::object{{"email", "twice@example.cm"}, {"password", "secret1"}});
        return std::string(answer.json().at("access_token").as_string());
    };
    const std::string leaving = signIn();
    const std::string staying = signIn();
    LiveClient first(port(), leaving);
    LiveClient second(port(), leaving);
    LiveClient other(port(), staying);

    const HttpAnswer answer = call("POST", "/logout", std::nullopt, leaving);

    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(first.waitForClose(), 4001);
    EXPECT_EQ(second.waitForClose(), 4001);
    const HttpAnswer afterwards = call("GET", "/me", std::nullopt, leaving);
    EXPECT_EQ(afterwards.status, 401);
    EXPECT_EQ(afterwards.json().at("code"), "invalid_token");
    EXPECT_EQ(call("GET", "/me", std::nullopt, staying).status, 200);
    other.send(R"({"type": "still-there"})");
    EXPECT_EQ(other.next().value().at("code"), "unknown_type") << "the other session's socket stays open";
}

// Changing the avatar returns a new access token and closes sockets opened with the old one with
// 4001; a socket opened with the new token answers frames.
TEST_F(LiveSocketTest, AnAvatarChangeClosesTheSocketsOfTheRotatedToken)
{
    const std::string token = tokenOfNewUser("avatar@example.cm");
    LiveClient client(port(), token);

    const HttpAnswer answer = call("PATCH", "/me/avatar?avatar=lion", std::nullopt, token);

    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(client.waitForClose(), 4001);
    LiveClient reopened(port(), std::string(answer.json().at("access_token").as_string()));
    reopened.send(R"({"type": "x"})");
    EXPECT_TRUE(reopened.next());
}

TEST_F(LiveSocketTest, ASocketClosesWhenItsSessionExpires)
{
    // A two-second token lifetime, applied by restarting the server before the client connects.
    // The socket must then close with 4001 less than four seconds after it opened.
    settings.auth.tokenLifetime = 2s;
    stop();
    start();
    LiveClient client(port(), tokenOfNewUser("brief@example.cm"), 10s);

    const auto opened = std::chrono::steady_clock::now();
    EXPECT_EQ(client.waitForClose(), 4001);
    EXPECT_LT(std::chrono::steady_clock::now() - opened, 4s);
}

// After an add, another add and a remove, each of the user's two sockets gets three
// favorites_changed frames in that order, each carrying the full list after its change. The
// stranger's next frame must be the reply to its own probe.
TEST_F(LiveSocketTest, AFavouriteChangeReachesEveryOpenAppOfItsUserOnly)
{
    const std::string token = tokenOfNewUser("hearts@example.cm");
    LiveClient phone(port(), token);
    LiveClient laptop(port(), token);
    LiveClient stranger(port(), tokenOfNewUser("stranger@example.cm"));

    ASSERT_EQ(call("POST", "/favorites/mont-febe", std::nullopt, token).status, 200);
    ASSERT_EQ(call("POST", "/favorites/marche-mokolo", std::nullopt, token).status, 200);
    ASSERT_EQ(call("DELETE", "/favorites/mont-febe", std::nullopt, token).status, 200);

    for (LiveClient* app : {&phone, &laptop}) {
        const std::vector<boost::json::value> expected = {boost::json::array{"mont-febe"},
                                                          boost::json::array{"mont-febe", "marche-mokolo"},
                                                          boost::json::array{"marche-mokolo"}};
        for (const auto& ids : expected) {
            const auto frame = app->next();
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->at("type"), "favorites_changed");
            EXPECT_EQ(frame->at("ids"), ids);
        }
    }
    stranger.send(R"({"type": "x"})");
    EXPECT_EQ(stranger.next().value().at("type"), "error") << "nothing of another user's favourites came first";
}
