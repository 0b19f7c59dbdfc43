#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <random>

using testing::HasSubstr;

namespace {

constexpr std::size_t bodyLimit = 1024 * 1024;

std::string requestHead(const std::string& requestLine, const std::string& extraHeaders = {})
{
    return requestLine + "\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

} // namespace

class HttpProtocolTest : public SqliteServerTest
{
};

TEST_F(HttpProtocolTest, UnknownPathsAreNotFound)
{
    for (const std::string target : {"/nothing", "/me/", "/me/avatar/extra", "/ME", "//me"}) {
        const HttpAnswer answer = call("GET", target);
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_EQ(answer.body, R"({"detail":"Not found"})") << target;
        EXPECT_EQ(answer.header("content-type"), "application/json");
    }
}

TEST_F(HttpProtocolTest, AKnownPathWithAnotherMethodIsNotAllowed)
{
    struct Case
    {
        std::string method;
        std::string target;
        std::string allow;
    };
    for (const Case& c : {Case{"GET", "/register", "POST"}, Case{"DELETE", "/me", "GET"},
                          Case{"POST", "/me/avatar", "PATCH"}, Case{"BREW", "/health", "GET"}}) {
        HttpConnection connection(port());
        const HttpAnswer answer = connection.request(c.method, c.target);
        EXPECT_EQ(answer.status, 405) << c.method << ' ' << c.target;
        EXPECT_EQ(answer.header("allow"), c.allow);
        EXPECT_EQ(answer.detail(), "Method not allowed");
    }
}

TEST_F(HttpProtocolTest, AConnectionIsKeptAliveBetweenRequests)
{
    HttpConnection connection(port());

    const HttpAnswer first = connection.request("GET", "/health");
    const HttpAnswer second = connection.request("POST", "/login", R"({"email":"a@b.cm","password":"secret1"})");
    const HttpAnswer third = connection.request("GET", "/nothing");

    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(second.status, 401);
    EXPECT_EQ(third.status, 404);
}

TEST_F(HttpProtocolTest, PipelinedRequestsAreAnsweredInOrder)
{
    HttpConnection connection(port());

    ASSERT_TRUE(connection.send(requestHead("GET /health HTTP/1.1") + requestHead("GET /nothing HTTP/1.1")));

    EXPECT_EQ(connection.readAnswer().status, 200);
    EXPECT_EQ(connection.readAnswer().status, 404);
}

TEST_F(HttpProtocolTest, ConnectionCloseIsHonoured)
{
    HttpConnection connection(port());

    const HttpAnswer answer = connection.request("GET", "/health", std::nullopt, {{"Connection", "close"}});

    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(connection.closedByServer());
}

TEST_F(HttpProtocolTest, ATooLargeDeclaredBodyIsRefusedBeforeItIsSent)
{
    HttpConnection connection(port());
    ASSERT_TRUE(connection.send(requestHead("POST /register HTTP/1.1",
                                            "Content-Type: application/json\r\nContent-Length: "
                                                + std::to_string(bodyLimit + 1) + "\r\n")));
    ASSERT_TRUE(connection.send(std::string(1000, ' ')));

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.body, R"({"detail":"Request body too large"})");
    EXPECT_TRUE(connection.closedByServer());
}

// The test sends headers only: each answer must come without waiting for the announced body.
TEST_F(HttpProtocolTest, RequestsAreRefusedFromTheirHeadersBeforeTheirBody)
{
    struct Case
    {
        std::string requestLine;
        int status;
        std::string detail;
    };
    for (const Case& c : {Case{"POST /nothing HTTP/1.1", 404, "Not found"},
                          Case{"PUT /register HTTP/1.1", 405, "Method not allowed"},
                          Case{"POST /favorites/x HTTP/1.1", 401, "Not authenticated"},
                          Case{"GET /health HTTP/1.1", 413, "This endpoint takes no request body"}}) {
        HttpConnection connection(port(), std::chrono::seconds(5));
        ASSERT_TRUE(connection.send(requestHead(c.requestLine, "Content-Length: 10000000\r\n")));

        const HttpAnswer answer = connection.readAnswer();

        EXPECT_EQ(answer.status, c.status) << c.requestLine;
        EXPECT_EQ(answer.detail(), c.detail) << c.requestLine;
        EXPECT_TRUE(connection.closedByServer()) << c.requestLine;
    }
}

TEST_F(HttpProtocolTest, ABodyOfExactlyTheLimitIsRead)
{
    std::string body = R"({"email":"a@b.cm","password":"secret1","padding":")";
    body += std::string(bodyLimit - body.size() - 2, 'x') + "\"}";
    ASSERT_EQ(body.size(), bodyLimit);

    EXPECT_EQ(callRaw("POST", "/login", body).status, 401);
}

TEST_F(HttpProtocolTest, AChunkedBodyGrowingPastTheLimitIsCut)
{
    HttpConnection connection(port());
    ASSERT_TRUE(connection.send(requestHead("POST /register HTTP/1.1", "Transfer-Encoding: chunked\r\n")));
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    for (std::size_t sent = 0; sent <= bodyLimit + 0x10000; sent += 0x10000) {
        if (!connection.send(chunk))
            break;
    }
    connection.shutdownSend();

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.detail(), "Request body too large");
}

TEST_F(HttpProtocolTest, ATooLargeHeaderIsRefused)
{
    HttpConnection connection(port());
    ASSERT_TRUE(connection.send(requestHead("GET /health HTTP/1.1", "X-Padding: " + std::string(9000, 'x') + "\r\n")));

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 431);
    EXPECT_EQ(answer.detail(), "Request header too large");
}

TEST_F(HttpProtocolTest, GarbageIsABadRequest)
{
    HttpConnection connection(port());
    ASSERT_TRUE(connection.send("HELLO THERE\r\n\r\n"));

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.detail(), "Malformed HTTP request");
    EXPECT_TRUE(connection.closedByServer());
}

TEST_F(HttpProtocolTest, ABrokenEscapeInTheQueryIsABadRequest)
{
    const HttpAnswer answer = call("PATCH", "/me/avatar?avatar=%zz");

    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.detail(), "Malformed request target");
}

TEST_F(HttpProtocolTest, AWebSocketUpgradeToAnUnknownPathGetsAnHttpError)
{
    HttpConnection connection(port());
    const HttpAnswer answer = connection.request(
        "GET", "/ws/chat?token=abc", std::nullopt,
        {{"Connection", "Upgrade"}, {"Upgrade", "websocket"}, {"Sec-WebSocket-Version", "13"},
         {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}});

    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.detail(), "No WebSocket endpoint at this path");
}

TEST_F(HttpProtocolTest, ExpectContinueIsHonoured)
{
    HttpConnection connection(port());
    const std::string body = R"({"email":"a@b.cm","password":"secret1"})";
    ASSERT_TRUE(connection.send(requestHead("POST /login HTTP/1.1",
                                            "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size())
                                                + "\r\n")));

    EXPECT_EQ(connection.readAnswer().status, 100);
    ASSERT_TRUE(connection.send(body));
    EXPECT_EQ(connection.readAnswer().status, 401);
}

class HttpTimeoutTest : public HttpProtocolTest
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        ASSERT_TRUE(prepare(Backend::Sqlite, &whyNot));
        settings.http.readTimeout = std::chrono::seconds(1);
        settings.http.idleTimeout = std::chrono::seconds(1);
        start();
    }
};

TEST_F(HttpTimeoutTest, ASlowRequestIsCutAfterTheReadTimeout)
{
    HttpConnection connection(port(), std::chrono::seconds(5));
    ASSERT_TRUE(connection.send("POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n"));

    EXPECT_TRUE(connection.closedByServer()) << "the client gives up after 5 s, the server after 1 s";
}

TEST_F(HttpTimeoutTest, AnIdleConnectionIsClosedAfterTheIdleTimeout)
{
    HttpConnection connection(port(), std::chrono::seconds(5));
    ASSERT_EQ(connection.request("GET", "/health").status, 200);

    EXPECT_TRUE(connection.closedByServer());
}

TEST_F(HttpProtocolTest, EveryTruncationOfABodyIsRefusedCleanly)
{
    const std::string body =
        R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":["food","art"]})";
    HttpConnection connection(port());

    for (std::size_t length = 0; length < body.size(); ++length) {
        const HttpAnswer answer = connection.request("POST", "/register", body.substr(0, length));
        EXPECT_TRUE(answer.status == 400 || answer.status == 422) << length << ": " << answer.body;
        EXPECT_FALSE(answer.detail().empty()) << length;
    }
}

TEST_F(HttpProtocolTest, RandomBytesNeverBringTheServerDown)
{
    std::mt19937 random(20240601);
    for (int round = 0; round < 100; ++round) {
        std::string bytes(1 + random() % 2000, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        if (round % 2)
            bytes = "POST /login HTTP/1.1\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n" + bytes;
        HttpConnection connection(port(), std::chrono::seconds(5));
        connection.send(bytes);
        connection.shutdownSend();
        connection.closedByServer();
    }

    EXPECT_EQ(call("GET", "/health").status, 200);
}
