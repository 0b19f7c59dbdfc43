/*
 * Exercises the server's HTTP/1.1 layer over raw connections: routing errors, keep-alive and
 * pipelining, body and header size limits, request framing, timeouts, per-address connection caps
 * and how X-Forwarded-For picks the client address. Most tests write bytes by hand with
 * requestHead and read with readAnswer, so they can send what a normal client never would, then
 * check the status, the JSON detail and whether the server closed the connection. HttpTimeoutTest
 * and ConnectionCapTest change settings before start(), and ForwardedForTest runs one sign-in
 * scenario for each X-Forwarded-For case.
 */
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

using testing::HasSubstr;

namespace {

// The body limit the tests assume, 1 MiB; the size tests probe it from just below and just above.
constexpr std::size_t bodyLimit = 1024 * 1024;

// Builds the request line, a Host header, any extra header lines (each must end in CRLF) and the
// blank line that ends the head; no body is added.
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
    // Matching is exact and case-sensitive: a trailing slash, an extra segment, upper case or a
    // doubled slash all miss.
    for (const std::string target : {"/nothing", "/me/", "/me/avatar/extra", "/ME", "//me"}) {
        const HttpAnswer answer = call("GET", target);
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_EQ(answer.body, R"({"detail":"Not found","code":"not_found"})") << target;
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
    // Allow lists the method the path does accept; BREW shows that an unknown method is answered
    // like any other wrong one.
    for (const Case& c : {Case{"GET", "/register", "POST"}, Case{"DELETE", "/me", "GET"},
                          Case{"POST", "/me/avatar", "PATCH"}, Case{"BREW", "/health", "GET"}}) {
        HttpConnection connection(port());
        const HttpAnswer answer = connection.request(c.method, c.target);
        EXPECT_EQ(answer.status, 405) << c.method << ' ' << c.target;
        EXPECT_EQ(answer.header("allow"), c.allow);
        EXPECT_EQ(answer.detail(), "Méthode non autorisée");
    }
}

TEST_F(HttpProtocolTest, AConnectionIsKeptAliveBetweenRequests)
{
    HttpConnection connection(port());

    const HttpAnswer first = connection.request("GET", "/health");
    // A failed sign-in on the same connection shows that an error answer does not end keep-alive.
    const HttpAnswer second = connection.request("POST", "/login", R"({"email":"a@b.cm","password":"secret1"})");
    const HttpAnswer third = connection.request("GET", "/nothing");

    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(second.status, 401);
    EXPECT_EQ(third.status, 404);
}

TEST_F(HttpProtocolTest, PipelinedRequestsAreAnsweredInOrder)
{
    HttpConnection connection(port());

    // Both requests go out in one write before any answer is read, and the answers must come back
    // in that order.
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
    // Content-Length one byte over the limit, so the server can refuse from the header alone.
    ASSERT_TRUE(connection.send(requestHead("POST /register HTTP/1.1",
                                            "Content-Type: application/json\r\nContent-Length: "
                                                + std::to_string(bodyLimit + 1) + "\r\n")));
    // Only 1000 bytes of the announced body are sent, so the 413 cannot have waited for the rest.
    ASSERT_TRUE(connection.send(std::string(1000, ' ')));

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.body, R"({"detail":"Corps de requête trop volumineux","code":"body_too_large"})");
    // The connection is closed after the 413, since the unread body would otherwise be taken for
    // the next request.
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
    // Each case can be refused from its head alone: an unknown path, a wrong method, a missing
    // token, or a body on a route that takes none. The announced 10000000 bytes never come, and
    // the 5 s client timeout catches a server that waits for them.
    for (const Case& c : {Case{"POST /nothing HTTP/1.1", 404, "Introuvable"},
                          Case{"PUT /register HTTP/1.1", 405, "Méthode non autorisée"},
                          Case{"POST /favorites/x HTTP/1.1", 401, "Non authentifié"},
                          Case{"GET /health HTTP/1.1", 413, "Ce point d'accès ne prend pas de corps de requête"}}) {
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
    // Pads with x so the whole body is exactly bodyLimit; the 2 leaves room for the closing quote
    // and brace. The answer is 401 rather than 413, which shows that the limit itself is allowed.
    body += std::string(bodyLimit - body.size() - 2, 'x') + "\"}";
    ASSERT_EQ(body.size(), bodyLimit);

    EXPECT_EQ(callRaw("POST", "/login", body).status, 401);
}

TEST_F(HttpProtocolTest, AChunkedBodyGrowingPastTheLimitIsCut)
{
    HttpConnection connection(port());
    ASSERT_TRUE(connection.send(requestHead("POST /register HTTP/1.1", "Transfer-Encoding: chunked\r\n")));
    // Each chunk is 0x10000 bytes (64 KiB) after its hex size line. sent runs 0, 65536, … up to
    // 1114112, so up to 18 chunks go out, more than the 16 that fill the limit, and the loop stops
    // early once a send fails.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    for (std::size_t sent = 0; sent <= bodyLimit + 0x10000; sent += 0x10000) {
        if (!connection.send(chunk))
            break;
    }
    connection.shutdownSend();

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.detail(), "Corps de requête trop volumineux");
}

TEST_F(HttpProtocolTest, AHeaderOfUpTo8KiBIsReadAndALargerOneRefused)
{
    constexpr std::size_t headerLimit = 8 * 1024;   // request line and final blank line included
    // 8192 fits exactly, 8193 is one byte over and 9000 is well over.
    for (const std::size_t size : {headerLimit, headerLimit + 1, std::size_t{9000}}) {
        // bare measures the head with an empty padding value, so size - bare.size() bytes of
        // padding make the head exactly size bytes long.
        const std::string bare = requestHead("GET /health HTTP/1.1", "X-Padding: \r\n");
        const std::string head = requestHead("GET /health HTTP/1.1",
                                             "X-Padding: " + std::string(size - bare.size(), 'x') + "\r\n");
        ASSERT_EQ(head.size(), size);
        HttpConnection connection(port());
        ASSERT_TRUE(connection.send(head));

        const HttpAnswer answer = connection.readAnswer();

        if (size <= headerLimit) {
            EXPECT_EQ(answer.status, 200) << size;
        } else {
            EXPECT_EQ(answer.status, 431) << size;
            EXPECT_EQ(answer.detail(), "En-tête de requête trop volumineux") << size;
            EXPECT_EQ(answer.json().at("code"), "header_too_large") << size;
        }
    }
}

TEST_F(HttpProtocolTest, GarbageIsABadRequest)
{
    HttpConnection connection(port());
    ASSERT_TRUE(connection.send("HELLO THERE\r\n\r\n"));

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 400);
    // The line is not a valid request line, so the answer is 400 and the connection is closed.
    EXPECT_EQ(answer.detail(), "Requête HTTP mal formée");
    EXPECT_TRUE(connection.closedByServer());
}

TEST_F(HttpProtocolTest, ABrokenEscapeInTheQueryIsABadRequest)
{
    // %zz is not two hex digits, so decoding the query fails before any route runs.
    const HttpAnswer answer = call("PATCH", "/me/avatar?avatar=%zz");

    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.detail(), "Malformed request target");
}

TEST_F(HttpProtocolTest, AWebSocketUpgradeToAnUnknownPathGetsAnHttpError)
{
    HttpConnection connection(port());
    // The upgrade headers are well formed, but no WebSocket endpoint is at this path, so the
    // answer is a plain HTTP 404 rather than a switch of protocols.
    const HttpAnswer answer = connection.request(
        "GET", "/ws/elsewhere?token=abc", std::nullopt,
        {{"Connection", "Upgrade"}, {"Upgrade", "websocket"}, {"Sec-WebSocket-Version", "13"},
         {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}});

    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.detail(), "Aucun point WebSocket à ce chemin");
}

TEST_F(HttpProtocolTest, ExpectContinueIsHonoured)
{
    HttpConnection connection(port());
    const std::string body = R"({"email":"a@b.cm","password":"secret1"})";
    ASSERT_TRUE(connection.send(requestHead("POST /login HTTP/1.1",
                                            "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size())
                                                + "\r\n")));

    // The server sends the interim 100 before the body arrives; only then does the test send the
    // body and read the final 401.
    EXPECT_EQ(connection.readAnswer().status, 100);
    ASSERT_TRUE(connection.send(body));
    EXPECT_EQ(connection.readAnswer().status, 401);
}

// Each test makes one limit short and the other long, so that only the limit under test can close the socket
// before the client gives up.
class HttpTimeoutTest : public HttpProtocolTest
{
protected:
    // shortLimit is the timeout that must close the connection, longLimit keeps the other timeout
    // out of the way, and clientPatience caps how long the client waits.
    static constexpr std::chrono::seconds shortLimit{1};
    static constexpr std::chrono::seconds longLimit{30};
    static constexpr std::chrono::seconds clientPatience{5};

    void SetUp() override
    {
        std::string whyNot;
        // Only prepares; each test picks both timeouts and starts the server itself through
        // startWith.
        ASSERT_TRUE(prepare(Backend::Sqlite, &whyNot));
    }

    void startWith(std::chrono::seconds readTimeout, std::chrono::seconds idleTimeout)
    {
        settings.http.readTimeout = readTimeout;
        settings.http.idleTimeout = idleTimeout;
        start();
    }

    // True when the server closes the connection before the client's patience since `since` runs out. A
    // blocking read would wait for the server however long it takes, so the wait is a poll with a limit.
    static bool closedInTime(HttpConnection& connection, std::chrono::steady_clock::time_point since)
    {
        // What is left of clientPatience after since; zero or less means the client has already
        // given up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            clientPatience - (std::chrono::steady_clock::now() - since));
        return left.count() > 0 && connection.answerPending(left) && connection.closedByServer();
    }
};

TEST_F(HttpTimeoutTest, ASlowRequestIsCutAfterTheReadTimeout)
{
    startWith(shortLimit, longLimit);
    HttpConnection connection(port(), clientPatience);
    const auto started = std::chrono::steady_clock::now();
    // The head never ends with a blank line, so only the read timeout can close this connection.
    ASSERT_TRUE(connection.send("POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n"));

    EXPECT_TRUE(closedInTime(connection, started)) << "the client gives up after 5 s, the server after 1 s";
}

TEST_F(HttpTimeoutTest, AnIdleConnectionIsClosedAfterTheIdleTimeout)
{
    startWith(longLimit, shortLimit);
    HttpConnection connection(port(), clientPatience);
    ASSERT_EQ(connection.request("GET", "/health").status, 200);

    EXPECT_TRUE(closedInTime(connection, std::chrono::steady_clock::now()))
        << "the client gives up after 5 s, the server after 1 s";
}

TEST_F(HttpTimeoutTest, ARequestTricklingInIsCutAtTheReadLimitHoweverOftenBytesCome)
{
    startWith(shortLimit, longLimit);
    struct Case
    {
        const char* name;
        std::string start;   // sent at once, then one more byte every 300 ms
    };
    const Case cases[] = {
        {"headers", "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: "},
        {"body", "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Content-Length: 1000\r\n\r\n{\"email\":\""},
    };
    for (const Case& c : cases) {
        HttpConnection connection(port(), clientPatience);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(connection.send(c.start)) << c.name;
        bool cut = false;
        // Each round sends one byte and then polls up to 300 ms; a failed send or something to
        // read ends the loop. Because bytes keep coming, only a limit on the whole request, not on
        // idle gaps, can cut it.
        while (!cut && std::chrono::steady_clock::now() - started < clientPatience)
            cut = !connection.send("a") || connection.answerPending(std::chrono::milliseconds(300));
        const auto lasted = std::chrono::steady_clock::now() - started;

        EXPECT_TRUE(cut && connection.closedByServer()) << c.name << ": still open after 5 s of trickling";
        // The cut must not come much before the 1 s limit; 100 ms is the margin.
        EXPECT_GE(lasted, shortLimit - std::chrono::milliseconds(100)) << c.name;
    }
}

TEST_F(HttpProtocolTest, EveryTruncationOfABodyIsRefusedCleanly)
{
    const std::string body =
        R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":["food","art"]})";
    HttpConnection connection(port());

    // Every prefix from empty to one byte short of the full JSON is sent on one kept-alive
    // connection, so each refusal must also leave the connection usable for the next request.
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
        // A fixed seed makes the rounds repeatable; lengths run from 1 to 2000, and odd rounds put
        // the bytes behind a valid POST head so they reach the server as a body.
        std::string bytes(1 + random() % 2000, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        if (round % 2)
            bytes = "POST /login HTTP/1.1\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n" + bytes;
        HttpConnection connection(port(), std::chrono::seconds(5));
        connection.send(bytes);
        connection.shutdownSend();
        // Waits for the server's side to end; the result is not checked, only that the server
        // still answers once all rounds are done.
        connection.closedByServer();
    }

    EXPECT_EQ(call("GET", "/health").status, 200);
}

// A chunk header or trailer line that never ends must not grow the read buffer without bound.
TEST_F(HttpProtocolTest, AChunkLineThatNeverEndsIsRefusedEarly)
{
    constexpr std::size_t cutOff = 4 * 1024 * 1024;
    const std::string filler(16 * 1024, 'x');
    // The first case leaves a chunk-size line open inside its extension; the second sends a
    // one-byte chunk and the last chunk, then leaves a trailer line open.
    for (const std::string start : {"1;e=", "1;e=x\r\nx\r\n0\r\nX-Trailer: "}) {
        HttpConnection connection(port());
        ASSERT_TRUE(connection.send(requestHead("POST /register HTTP/1.1", "Transfer-Encoding: chunked\r\n") + start));
        std::size_t sent = 0;
        // Sends 16 KiB at a time and polls 5 ms for an answer between writes; the refusal must
        // come before 4 MiB have gone out.
        while (sent < cutOff && !connection.answerPending(std::chrono::milliseconds(5))) {
            if (!connection.send(filler))
                break;
            sent += filler.size();
        }

        EXPECT_LT(sent, cutOff) << start;
        const HttpAnswer answer = connection.readAnswer();
        EXPECT_EQ(answer.status, 400) << start;
        EXPECT_EQ(answer.detail(), "En-tête ou fin de bloc trop volumineux") << start;
        connection.shutdownSend();
        EXPECT_TRUE(connection.closedByServer()) << start;
    }
}

// Each request carries a second one as what a peer in front could take for its body: the server
// must answer once, refuse, and close, so that the second is never run.
TEST_F(HttpProtocolTest, AmbiguousFramingIsRefusedAndClosesTheConnection)
{
    // length announces exactly the size of the smuggled GET, so a reader that trusted it would
    // take that request for the body.
    const std::string smuggled = requestHead("GET /me HTTP/1.1");
    const std::string length = "Content-Length: " + std::to_string(smuggled.size()) + "\r\n";
    struct Case
    {
        std::string head;
        std::string detail;
    };
    const std::string notChunked = "Transfer-Encoding doit nommer chunked une seule fois, en dernier codage";
    const std::string malformed = "Requête HTTP mal formée";
    const std::string oneHost = "Une requête ne peut porter qu'un seul en-tête Host";
    for (const Case& c : {
             // The cases cover Transfer-Encoding that is not a single final chunked, both framings
             // at once in either order, two Content-Length values as two headers or one list,
             // chunked in HTTP/1.0, and zero or two Host headers.
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: identity\r\n"), notChunked},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: gzip\r\n"), notChunked},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: xchunked\r\n"), notChunked},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: chunked, identity\r\n"), notChunked},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: chunked, chunked\r\n"), notChunked},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: identity\r\n" + length), notChunked},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n"),
                  malformed},
             Case{requestHead("POST /health HTTP/1.1", "Transfer-Encoding: chunked\r\n" + length),
                  malformed},
             Case{requestHead("POST /health HTTP/1.1", length + "Transfer-Encoding: chunked\r\n"),
                  malformed},
             Case{requestHead("POST /health HTTP/1.1", length + "Content-Length: 0\r\n"), malformed},
             Case{requestHead("POST /health HTTP/1.1", "Content-Length: 0, " + std::to_string(smuggled.size()) + "\r\n"),
                  malformed},
             Case{"POST /health HTTP/1.0\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                  "Transfer-Encoding n'est pas accepté dans les requêtes HTTP/1.0"},
             Case{"POST /health HTTP/1.1\r\n" + length + "\r\n", "Une requête HTTP/1.1 a besoin d'exactement un en-tête Host"},
             Case{requestHead("POST /health HTTP/1.1", "Host: example.cm\r\n" + length),
                  oneHost},
             Case{"POST /health HTTP/1.0\r\nHost: a\r\nHost: b\r\n" + length + "\r\n",
                  oneHost},
         }) {
        HttpConnection connection(port(), std::chrono::seconds(5));
        // Closes the sending side right after the write, so everything arrives at once and nothing
        // more can follow.
        ASSERT_TRUE(connection.send(c.head + smuggled));
        connection.shutdownSend();

        const HttpAnswer answer = connection.readAnswer();

        EXPECT_EQ(answer.status, 400) << c.head;
        EXPECT_EQ(answer.detail(), c.detail) << c.head;
        EXPECT_TRUE(connection.closedByServer()) << "a second answer followed: " << c.head;
    }
}

TEST_F(HttpProtocolTest, AnHttp10RequestMayLeaveOutHost)
{
    HttpConnection connection(port());
    // HTTP/1.0 may leave out Host, unlike the HTTP/1.1 case above that is refused for it.
    ASSERT_TRUE(connection.send("GET /health HTTP/1.0\r\n\r\n"));

    EXPECT_EQ(connection.readAnswer().status, 200);
}

TEST_F(HttpProtocolTest, OneAddressMayKeep256ConnectionsOpen)
{
    std::vector<std::unique_ptr<HttpConnection>> open;
    // 256 connections are all accepted; the next one is the one past the cap.
    for (int i = 0; i < 256; ++i)
        open.push_back(std::make_unique<HttpConnection>(port()));
    // Connections are taken in the order they came: once the last one is served, all of them are counted.
    ASSERT_EQ(open.back()->request("GET", "/health").status, 200);

    HttpConnection refused(port());
    // The refused connection is answered without sending anything.
    EXPECT_EQ(refused.readAnswer().status, 503);
}

class ConnectionCapTest : public HttpProtocolTest
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        ASSERT_TRUE(prepare(Backend::Sqlite, &whyNot));
        // A cap of 3 keeps the test small; it must be set before start().
        settings.http.connectionsPerAddress = 3;
        start();
    }
};

TEST_F(ConnectionCapTest, ConnectionsBeyondTheCapOfOneAddressAreRefusedUntilOneCloses)
{
    std::vector<std::unique_ptr<HttpConnection>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<HttpConnection>(port()));
        ASSERT_EQ(open.back()->request("GET", "/health").status, 200);
    }

    HttpConnection refused(port());
    const HttpAnswer answer = refused.readAnswer();
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.detail(), "Trop de connexions ouvertes depuis cette adresse");
    EXPECT_EQ(answer.json().at("code"), "busy");
    EXPECT_TRUE(refused.closedByServer());
    // Refusing the extra connection leaves the open ones working.
    EXPECT_EQ(open.front()->request("GET", "/health").status, 200);

    // The server frees the slot before it closes its end, so once the close is seen the slot is free.
    open.front()->shutdownSend();
    EXPECT_TRUE(open.front()->closedByServer());
    HttpConnection next(port());
    EXPECT_EQ(next.request("GET", "/health").status, 200);
}

// Sign-in throttling counts failures per client address: whether they add up shows which address
// the server took for the client. Every attempt comes from 127.0.0.1; `forwardedFor(n)` is the
// X-Forwarded-For of the n-th attempt.
struct ForwardedCase
{
    std::string name;
    bool trusted;   // 127.0.0.1 listed as a trusted proxy
    std::function<std::string(int)> forwardedFor;
    // Whether the third failure is throttled, which happens only if the server saw one address for
    // all three attempts.
    bool failuresAddUp;
};

class ForwardedForTest : public testing::TestWithParam<ForwardedCase>, protected ServerHarness
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        ASSERT_TRUE(prepare(Backend::Sqlite, &whyNot));
        // Two failed sign-ins from one address are allowed; the third gets 429.
        settings.auth.maxFailedLogins = 2;
        if (GetParam().trusted)
            settings.trustedProxies = {"127.0.0.1"};
        start();
    }
};

// Taken together, the cases show that the server reads X-Forwarded-For from the right, skips
// trusted proxies and takes the first untrusted entry; an untrusted peer, a malformed header or a
// malformed nearest entry makes it use the peer address.
INSTANTIATE_TEST_SUITE_P(
    Peers, ForwardedForTest,
    testing::Values(
        ForwardedCase{"TrustedProxyNamesEachClient", true,
                      [](int n) { return "203.0.113." + std::to_string(n); }, false},
        ForwardedCase{"UntrustedPeerIsNotBelieved", false,
                      [](int n) { return "203.0.113." + std::to_string(n); }, true},
        ForwardedCase{"TrustedProxyNamingOneClient", true, [](int) { return "203.0.113.7"; }, true},
        ForwardedCase{"TheRightMostEntryCounts", true,
                      [](int n) { return "198.51.100.1, 203.0.113." + std::to_string(n); }, false},
        ForwardedCase{"SpoofedLeftEntriesAreIgnored", true,
                      [](int n) { return "198.51.100." + std::to_string(n) + ", 203.0.113.7"; }, true},
        ForwardedCase{"TrustedEntriesAreSkipped", true,
                      [](int n) { return "203.0.113." + std::to_string(n) + ", 127.0.0.1"; }, false},
        ForwardedCase{"IPv6ClientsAreNamedToo", true,
                      [](int n) { return "2001:db8::" + std::to_string(n); }, false},
        ForwardedCase{"MalformedHeaderMeansThePeer", true,
                      [](int n) { return "client-" + std::to_string(n); }, true},
        ForwardedCase{"MalformedNearestEntryMeansThePeer", true,
                      [](int n) { return "203.0.113." + std::to_string(n) + ", unknown"; }, true}),
    [](const testing::TestParamInfo<ForwardedCase>& info) { return info.param.name; });

TEST_P(ForwardedForTest, SignInFailuresAreCountedPerClientAddress)
{
    const std::string wrongPassword = R"({"email":"ada@example.cm","password":"wrong-password"})";
    std::vector<int> statuses;
    // A new connection for each attempt, so only the address can link the failures.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        HttpConnection connection(port());
        const HttpAnswer answer = connection.request("POST", "/login", wrongPassword,
                                                     {{"X-Forwarded-For", GetParam().forwardedFor(attempt)}});
        statuses.push_back(answer.status);
    }

    // Three different client addresses give three 401s; one shared address reaches the limit and
    // gets 429 on the third try.
    EXPECT_EQ(statuses, (GetParam().failuresAddUp ? std::vector<int>{401, 401, 429} : std::vector<int>{401, 401, 401}));
}
