/*
 * Exercises the database connection pool: connections are all opened by the constructor, a
 * connector failure during construction propagates, and concurrent borrowers never share a
 * connection. Prepared statements reused on one connection must carry no bindings or errors from
 * earlier runs, including when more distinct statements are issued than the connection keeps. Most
 * tests use a counting SQLite connector on a file in a per-test temporary folder. The PostgreSQL
 * test runs only when a test URL is available.
 */
#include "support/PostgresTestDatabase.h"

#include "db/Database.h"
#include "db/PostgresConnection.h"
#include "db/SqliteConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Passed to every SQLite connection, so threads sharing the file wait up to five seconds for a
// lock instead of failing at once.
constexpr int busyTimeoutMs = 5000;

class DatabasePoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kolavia-pool-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
    }

    void TearDown() override { fs::remove_all(m_directory); }

    // A real SQLite connector that counts its calls.
    db::Database::Connector countingConnector()
    {
        // Captures the fixture, so opened counts every connection made by any pool built from it.
        // The counter is atomic because a connector may be called from any thread.
        return [this] {
            ++opened;
            return std::make_unique<db::SqliteConnection>((m_directory / "pool.db").string(), busyTimeoutMs);
        };
    }

    std::atomic<int> opened{0};

private:
    fs::path m_directory;
};

} // namespace

// A connection opened on demand could fail for want of a file descriptor once the server is busy: the
// pool opens all of its connections at once and never opens another.
TEST_F(DatabasePoolTest, OpensEveryConnectionAtOnceAndNoneLater)
{
    constexpr std::size_t poolSize = 3;
    // The pool size is passed to the constructor, so the count right after construction shows that
    // every connection was opened up front.
    db::Database database(countingConnector(), poolSize);
    EXPECT_EQ(opened, static_cast<int>(poolSize));

    // The table is created before any thread starts, so every query below has something to read.
    database.transaction([](db::Connection& c) { c.execScript("CREATE TABLE hits (n INTEGER)"); });
    std::vector<std::thread> threads;
    // Eight threads each borrow a connection 100 times from a pool of 3, so they must queue rather
    // than cause new connections to open.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                database.withConnection([](db::Connection& c) { c.query("SELECT COUNT(*) FROM hits"); });
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(opened, static_cast<int>(poolSize));
}

TEST_F(DatabasePoolTest, AFailingConnectionFailsTheOpening)
{
    int calls = 0;
    // Succeeds once, then throws on the second call, so construction fails partway through the
    // pool.
    const db::Database::Connector failingSecond = [&]() -> std::unique_ptr<db::Connection> {
        if (++calls == 2)
            throw db::DatabaseError("no more descriptors");
        // Builds a fresh counting connector and calls it immediately to obtain a real connection.
        return countingConnector()();
    };
    EXPECT_THROW(db::Database(failingSecond, 3), db::DatabaseError);
}

// Threads outnumbering the connections: no connection is ever in two hands at once, and every
// waiting thread is served.
TEST_F(DatabasePoolTest, HandsEachConnectionToOneThreadAtATime)
{
    db::Database database(countingConnector(), 2);
    std::mutex mutex;
    // Maps each connection's address to the number of threads currently inside the callback with
    // it. The mutex guards the map; the counters are atomic.
    std::map<db::Connection*, int> holders;
    std::atomic<int> overlaps{0};
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                database.withConnection([&](db::Connection& c) {
                    {
                        std::lock_guard lock(mutex);
                        // A count above 1 means a second thread received a connection that was
                        // still in use.
                        if (++holders[&c] > 1)
                            ++overlaps;
                    }
                    // Yielding while the connection is held widens the window in which another
                    // thread could be handed the same connection.
                    std::this_thread::yield();
                    std::lock_guard lock(mutex);
                    --holders[&c];
                });
                ++served;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(overlaps, 0);
    // 6 threads times 300 borrows makes 1800, so no waiting thread was left unserved.
    EXPECT_EQ(served, 6 * 300);
}

// Statements are kept prepared per connection: one that failed, or ran with other parameters, leaves
// nothing behind for its next use.
TEST_F(DatabasePoolTest, AReusedStatementStartsClean)
{
    db::Database database(countingConnector(), 1);
    database.withConnection([](db::Connection& c) {
        c.execScript("CREATE TABLE names (name TEXT PRIMARY KEY, note TEXT)");
        const std::string insert = "INSERT INTO names (name, note) VALUES (?, ?)";
        c.exec(insert, {std::string("ada"), std::string("first")});
        // The duplicate primary key makes this run of the insert fail. The insert with nullptr
        // after it must bind NULL and still succeed.
        EXPECT_THROW(c.exec(insert, {std::string("ada"), std::string("again")}), db::DatabaseError);
        c.exec(insert, {std::string("grace"), nullptr});

        const std::string select = "SELECT note FROM names WHERE name = ?";
        // Each select reuses one statement text with different parameters: the stored note, a
        // NULL, then an empty result for a missing name.
        EXPECT_EQ(c.query(select, {std::string("ada")}).at(0).text(0), "first");
        EXPECT_TRUE(c.query(select, {std::string("grace")}).at(0).isNull(0));
        EXPECT_TRUE(c.query(select, {std::string("nobody")}).empty());
    });
}

TEST_F(DatabasePoolTest, MoreDistinctStatementsThanKeptStillAnswer)
{
    db::Database database(countingConnector(), 1);
    database.withConnection([](db::Connection& c) {
        // 300 distinct SQL texts are run twice over. Each must return n + 1, showing that the
        // bound value 1 is applied whichever statements the connection still holds on the second
        // round.
        for (int round = 0; round < 2; ++round) {
            for (int n = 0; n < 300; ++n)
                EXPECT_EQ(c.query("SELECT " + std::to_string(n) + " + ?", {std::int64_t{1}}).at(0).integer(0), n + 1);
        }
    });
}

TEST_F(DatabasePoolTest, PostgresOpensEveryConnectionAtOnce)
{
    // Returns an empty value when no PostgreSQL test database is configured, in which case the
    // test is skipped.
    const auto url = postgres_test_database::url();
    if (!url)
        GTEST_SKIP() << "KOLAVIA_TEST_PG_URL is not set";
    int calls = 0;
    db::Database database(
        [&] {
            ++calls;
            return std::make_unique<db::PostgresConnection>(*url);
        },
        4);
    EXPECT_EQ(calls, 4);
    for (int i = 0; i < 20; ++i)
        database.withConnection([](db::Connection& c) { EXPECT_EQ(c.query("SELECT 1").at(0).integer(0), 1); });
    // Twenty borrows from a pool of four opened no further connections.
    EXPECT_EQ(calls, 4);
}
