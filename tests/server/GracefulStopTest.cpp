/*
 * Tests how the server stops. A request already running is answered if it ends within
 * shutdownGrace and is cut once the grace runs out, and an idle kept-alive connection does not
 * delay the stop. The fixture adds a /test/slow route whose handler fulfils a promise as it starts
 * and then waits m_answerAfter before answering. slowRequest sends that request from another
 * thread and blocks until the promise is set, so stop() is always called while the request is in
 * flight. A last test starts the server as a process on a taken address and checks that it exits
 * with code 1.
 */
#include "support/ServerHarness.h"
#include "support/ServerProcess.h"

#include "http/Router.h"

#include <gmock/gmock.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <csignal>
#include <future>

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;
using namespace std::chrono_literals;

namespace {

// How long the stop of a server with nothing left to finish may take here, sanitizers included; well
// below the grace periods these tests set, so that waiting out a grace shows.
constexpr auto promptStop = 4s;

} // namespace

// A route that answers after a set time, and tells the test once it started.
class GracefulStopTest : public testing::Test, protected ServerHarness
{
protected:
    void SetUp() override
    {
        // SetUp does not start the server, so each test can set shutdownGrace before it calls
        // start().
        std::string whyNot;
        ASSERT_TRUE(prepare(Backend::Sqlite, &whyNot)) << whyNot;
        extraRoutes = [this](Server& server) {
            server.router().add(verb::get, "/test/slow", Body::none(), Access::anyone,
                                [this](Request&) { return answerSlowly(); });
        };
    }

    asio::awaitable<Response> answerSlowly()
    {
        // Fulfilled before the wait, so slowRequest can return while this handler is suspended on
        // the timer; a std::promise can be set only once, so each test can send only one slow
        // request.
        m_started.set_value();
        asio::steady_timer timer(co_await asio::this_coro::executor, m_answerAfter);
        co_await timer.async_wait(asio::use_awaitable);
        co_return Response::json(status::ok, boost::json::object{{"slow", "done"}});
    }

    // Sends the slow request on its own thread and returns once the server is working on it.
    std::future<HttpAnswer> slowRequest(std::chrono::milliseconds answerAfter)
    {
        // Stored before the request goes out because answerSlowly reads it only when the handler
        // runs.
        m_answerAfter = answerAfter;
        // The port is captured by value so the thread never touches the fixture; the 30 s client
        // timeout is longer than any wait these tests make.
        auto answer = std::async(std::launch::async, [port = port()] {
            HttpConnection connection(port, std::chrono::seconds(30));
            return connection.request("GET", "/test/slow");
        });
        m_started.get_future().wait();
        return answer;
    }

    // How long stopping the server took.
    std::chrono::steady_clock::duration timedStop()
    {
        const auto started = std::chrono::steady_clock::now();
        // stop() returns only once the server has finished, so the elapsed time shows whether the
        // grace was waited out.
        stop();
        return std::chrono::steady_clock::now() - started;
    }

private:
    std::chrono::milliseconds m_answerAfter{0};
    std::promise<void> m_started;
};

TEST_F(GracefulStopTest, ARequestInFlightIsAnsweredBeforeTheServerStops)
{
    settings.http.shutdownGrace = 5s;
    start();
    const unsigned short stoppedPort = port();
    auto answer = slowRequest(1500ms);

    timedStop();

    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    const HttpAnswer slow = answer.get();
    EXPECT_EQ(slow.status, 200);
    EXPECT_EQ(slow.body, R"({"slow":"done"})");
    // The answer to the request in flight carries Connection: close.
    EXPECT_EQ(slow.header("connection"), "close") << "a stopping server keeps no connection alive";
    boost::asio::io_context context;
    asio::ip::tcp::socket late(context);
    boost::system::error_code refused;
    // Connecting to the old port must fail once the listener is closed; the error lands in refused
    // instead of throwing.
    late.connect({asio::ip::make_address("127.0.0.1"), stoppedPort}, refused);
    EXPECT_TRUE(refused) << "a stopped server accepts no one";
}

TEST_F(GracefulStopTest, ARequestOutlastingTheGraceIsCutWhenItEnds)
{
    settings.http.shutdownGrace = 1s;
    start();
    auto answer = slowRequest(60s);

    const auto took = timedStop();

    EXPECT_LT(took, promptStop);
    // 900 ms rather than the full 1 s leaves room for timer slack.
    EXPECT_GE(took, 900ms) << "the grace was not given";
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    // The future rethrows on get() whatever the request threw on its thread.
    EXPECT_THROW(answer.get(), boost::system::system_error) << "the connection closes without an answer";
}

TEST_F(GracefulStopTest, AnIdleKeptAliveConnectionDoesNotHoldTheStop)
{
    settings.http.shutdownGrace = 30s;
    start();
    HttpConnection idle(port(), std::chrono::seconds(10));
    ASSERT_EQ(idle.request("GET", "/health").status, 200);
    ASSERT_FALSE(idle.answerPending(100ms)) << "the connection stays open between requests";

    const auto took = timedStop();

    EXPECT_LT(took, promptStop) << "the stop waited on a connection with no request";
    EXPECT_TRUE(idle.closedByServer());
}

TEST(ListenAddressTest, ATakenAddressEndsTheProcessWithCode1AndSaysWhy)
{
    asio::io_context context;
    // Port 0 lets the system pick a free port, which this acceptor then holds so the server cannot
    // bind it.
    asio::ip::tcp::acceptor taken(context, {asio::ip::make_address("127.0.0.1"), 0});
    const std::string address = "127.0.0.1:" + std::to_string(taken.local_endpoint().port());
    const ServerHarness scratch;   // a folder of its own for the database

    ServerProcess server({"--listen", address, "--db", "sqlite:" + (scratch.directory() / "kolavia.db").string(),
                          "--data-dir", (scratch.directory() / "data").string(), "--threads", "1"});

    const int code = server.waitForExit(std::chrono::seconds(20));
    // Here -1 means the process did not exit in time; it is then killed so the test leaves no
    // process behind.
    if (code == -1)
        server.signal(SIGKILL);
    EXPECT_EQ(code, 1);
    server.waitForExit();
    EXPECT_EQ(server.remainingOutput(), "") << "no listening line for an address it does not hold";
    EXPECT_THAT(server.errorOutput(), testing::HasSubstr("in use"));
}
