/*
 * Tests how events recorded through one server reach WebSocket clients of another when both share
 * one PostgreSQL database. It covers a favourite change crossing servers, a burst that survives
 * its listeners being killed, an event whose first read failed, and the order in which concurrent
 * writers' event ids become visible. A second server comes from startAnother, the first is driven
 * through call, and the database is reached directly through openDatabase to terminate backends
 * found in pg_stat_activity. Duplicates are detected by sending an unknown frame afterwards and
 * requiring its error reply as the very next frame.
 */
#include "support/LiveClient.h"
#include "support/ServerHarness.h"

#include "Server.h"
#include "core/Clock.h"
#include "db/Database.h"
#include "db/EventStore.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace std::chrono_literals;

// Events between server processes sharing one PostgreSQL (two servers in this process stand in for
// them: each has its own relay, listener and sockets).
class LiveEventsTest : public BackendTest
{
protected:
    // Returns up to count destination ids in id order, giving the burst test distinct places that
    // exist.
    std::vector<std::string> placeIds(int count) const
    {
        return openDatabase()->withConnection([&](db::Connection& c) {
            std::vector<std::string> ids;
            for (const db::Row& row : c.query("SELECT id FROM destinations ORDER BY id LIMIT ?", {std::int64_t{count}}))
                ids.push_back(row.text(0));
            return ids;
        });
    }
};

// Postgres only, since the tests depend on LISTEN, pg_stat_activity and pg_terminate_backend.
INSTANTIATE_TEST_SUITE_P(Postgres, LiveEventsTest, testing::Values(Backend::Postgres), backendName);

TEST_P(LiveEventsTest, AFavouriteAddedThroughOneProcessReachesTheUsersSocketOnAnother)
{
    const auto other = startAnother();
    const std::string token = tokenOfNewUser("two@example.cm");
    LiveClient elsewhere(other->endpoint().port(), token);

    // The favourite is added through the fixture's own server while the socket is open on the
    // other, so the frame can only arrive by way of the shared database.
    ASSERT_EQ(call("POST", "/favorites/mont-febe", std::nullopt, token).status, 200);

    const auto frame = elsewhere.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->at("type"), "favorites_changed");
    EXPECT_EQ(frame->at("ids"), boost::json::array{"mont-febe"});
}

TEST_P(LiveEventsTest, AListenerCutOffDuringABurstStillDeliversEveryEventOnceInOrder)
{
    const auto other = startAnother();
    const std::string token = tokenOfNewUser("burst@example.cm");
    LiveClient elsewhere(other->endpoint().port(), token);
    const auto ids = placeIds(30);
    const auto database = openDatabase();

    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(call("POST", "/favorites/" + ids[i], std::nullopt, token).status, 200) << i;
        // After the eleventh favourite (i is 10), the listeners are cut, leaving 19 more events to
        // be posted while they reconnect.
        if (i == 10) {
            const auto cut = database->withConnection([](db::Connection& c) {
                // Selects sessions of this database whose last query began with LISTEN, leaving
                // out the test's own connection.
                return c.query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                               " WHERE datname = current_database() AND query LIKE 'LISTEN%' AND pid <> pg_backend_pid()");
            });
            // An empty result would mean no listener was cut and the test would prove nothing.
            ASSERT_FALSE(cut.empty()) << "the listeners were found";
        }
    }

    // Each event carries the whole favourites list, which grows by one per post, so frame i must
    // hold i + 1 ids ending with ids[i]. A lost, repeated or reordered event breaks this count.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto frame = elsewhere.next();
        ASSERT_TRUE(frame) << "event " << i;
        const auto& received = frame->at("ids").as_array();
        ASSERT_EQ(received.size(), i + 1) << "event " << i << " came once, after the one before it";
        EXPECT_EQ(received.back().as_string(), ids[i]);
    }
    // An unknown frame gets an error reply; any event delivered again would arrive before that
    // reply.
    elsewhere.send(R"({"type": "x"})");
    EXPECT_EQ(elsewhere.next().value().at("type"), "error") << "no event came twice";
}

TEST_P(LiveEventsTest, AnEventWhoseReadFailedIsReadAgainWithoutAnotherWake)
{
    const auto account = registerUser("retry@example.cm");
    const std::string userId(account.at("user").at("id").as_string());
    LiveClient client(port(), std::string(account.at("access_token").as_string()));
    const auto database = openDatabase();

    // Every pooled connection of the server is cut, so the relay's next read fails whichever it takes;
    // the listener's is kept, so the one notification below is the only wake.
    database->withConnection([](db::Connection& c) {
        // Matches client sessions of this database other than the test's own and other than
        // listeners, which leaves the server's pooled connections.
        const std::string pooled = " FROM pg_stat_activity WHERE datname = current_database()"
                                   " AND backend_type = 'client backend' AND pid <> pg_backend_pid()"
                                   " AND query NOT LIKE 'LISTEN%'";
        ASSERT_FALSE(c.query("SELECT pg_terminate_backend(pid)" + pooled).empty()) << "the pool was found";
        // pg_terminate_backend only signals the backend, so this polls every 10 ms until none of
        // those sessions remain before the event is recorded.
        while (c.query("SELECT pid" + pooled).size() > 0)
            std::this_thread::sleep_for(10ms);
    });
    database->transaction([&](db::Connection& c) {
        // Written straight to the event store in its own transaction, with no server request
        // involved.
        db::EventStore(c).record("favorites_changed", userId, R"({"ids": ["mont-febe"]})", unixNow());
    });

    // The relay's first read of this event fails on a cut connection, so the frame arrives only if
    // the relay reads again by itself.
    const auto frame = client.next();
    ASSERT_TRUE(frame) << "the event came after its failed read";
    EXPECT_EQ(frame->at("type"), "favorites_changed");
    EXPECT_EQ(frame->at("ids"), boost::json::array{"mont-febe"});
    client.send(R"({"type": "x"})");
    EXPECT_EQ(client.next().value().at("type"), "error") << "the event came once";
}

TEST_P(LiveEventsTest, EventIdsBecomeVisibleInTheOrderTheyWereGiven)
{
    // A connection each, as three server processes would have.
    const auto reader = openDatabase();
    const auto firstDatabase = openDatabase();
    const auto secondDatabase = openDatabase();
    // Counts the events after a given id, at most 10, as seen by a third connection.
    const auto readable = [&](std::int64_t after) {
        return reader->withConnection([&](db::Connection& c) { return db::EventStore(c).after(after, 10).size(); });
    };
    // The last id before the test, so only this test's events are counted.
    const std::int64_t before = reader->withConnection([](db::Connection& c) { return db::EventStore(c).lastId(); });

    std::promise<void> firstRecorded;
    std::promise<void> commitFirst;
    std::int64_t first = 0;
    // Records an event and signals that its id is assigned, then keeps the transaction open until
    // told to commit.
    std::thread firstWriter([&] {
        firstDatabase->transaction([&](db::Connection& c) {
            first = db::EventStore(c).record("test", "", "{}", 0);
            firstRecorded.set_value();
            commitFirst.get_future().wait();
        });
    });
    firstRecorded.get_future().wait();
    // The second writer starts later and would commit first: it must not be given its id before then.
    auto second = std::async(std::launch::async, [&] {
        return secondDatabase->transaction([&](db::Connection& c) { return db::EventStore(c).record("test", "", "{}", 0); });
    });
    // Half a second without the second transaction finishing shows that its record is blocked
    // behind the first writer.
    EXPECT_EQ(second.wait_for(500ms), std::future_status::timeout) << "the second writer waits for the first";
    // Neither event is visible to the reader while the first is uncommitted.
    EXPECT_EQ(readable(before), 0u) << "no event is visible while the first writer is open";

    commitFirst.set_value();
    firstWriter.join();
    // The second transaction can finish and return its id only after the first commits.
    const std::int64_t later = second.get();

    // The writer that started later gets the larger id, and both events are then visible.
    EXPECT_GT(later, first);
    EXPECT_EQ(readable(before), 2u);
}
