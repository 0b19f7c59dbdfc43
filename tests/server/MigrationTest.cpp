/*
 * Checks how the server brings a database's schema up to date when it starts, on both the SQLite
 * and the Postgres backend. Each test gets a database from the harness, or is skipped when the
 * backend cannot be prepared. recordedSteps reads schema_migrations back as version and count
 * pairs, and expectEveryStepOnce checks that each step from 1 upward was recorded exactly once.
 * The tests cover three cases: a database marked with a version above what the server knows must
 * make start throw and stay as it was; three servers started at once on one database must migrate
 * it and load the seed only once; an early schema holding rows must keep them usable after the
 * upgrade.
 */
#include "support/Catalogue.h"
#include "support/ServerHarness.h"

#include "core/Clock.h"
#include "core/PasswordHasher.h"
#include "core/Tokens.h"
#include "db/Migrations.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <future>

using boost::json::object;
using testing::HasSubstr;

namespace {

// Two steps in: accounts and the catalogue exist, the search has no fragments and e-mail keys are ASCII-lowered.
constexpr std::int64_t earlySchema = 2;

// Only the hash of this string is stored in the sessions row of the upgrade test, so the string
// itself is what the requests send as their token.
const std::string oldToken = "token-issued-by-an-older-server-0000000000";

} // namespace

// The backend parameter picks the database; start, stop, settings, openDatabase, call and port
// used below all come through ServerHarness.
class MigrationTest : public testing::TestWithParam<Backend>, protected ServerHarness
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        // A backend that cannot be prepared is skipped rather than failed, and whyNot carries the
        // reason into the skip message.
        if (!prepare(GetParam(), &whyNot))
            GTEST_SKIP() << whyNot;
    }

    // Each step's version with how often it was recorded.
    std::vector<std::pair<std::int64_t, std::int64_t>> recordedSteps() const
    {
        const db::Rows rows = openDatabase()->withConnection([](db::Connection& connection) {
            // Grouping by version makes a step recorded twice show as a count of 2 rather than as
            // a second row, and ORDER BY gives the ascending order expectEveryStepOnce relies on.
            return connection.query("SELECT version, COUNT(*) FROM schema_migrations GROUP BY version ORDER BY version");
        });
        std::vector<std::pair<std::int64_t, std::int64_t>> steps;
        for (const db::Row& row : rows)
            steps.emplace_back(row.integer(0), row.integer(1));
        return steps;
    }

    // Every step from 1 up, each once.
    void expectEveryStepOnce() const
    {
        const auto steps = recordedSteps();
        ASSERT_FALSE(steps.empty());
        // The i-th row must hold version i+1, so a gap fails: with steps recorded as 1, 2, 4 the
        // third row reads 4 where 3 is expected.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].first, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(steps[i].second, 1) << "step " << steps[i].first;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, MigrationTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(MigrationTest, ASchemaNewerThanTheServerIsRefusedAndLeftAsItIs)
{
    // A full start and stop brings the schema to this server's newest step, so before.back() is
    // the highest version it knows.
    start();
    stop();
    const auto before = recordedSteps();
    openDatabase()->withConnection([&](db::Connection& connection) {
        // A version one past the newest makes the database look as if a later server had already
        // migrated it.
        connection.exec("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                        {std::int64_t{before.back().first + 1}, std::string("from a newer server"), unixNow()});
    });

    Server newer(settings);
    // Start must throw; reaching ADD_FAILURE means the server accepted a version it does not know.
    try {
        newer.start();
        ADD_FAILURE() << "a server started on a schema it does not know";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("is newer than this server; upgrade the server"));
    }

    // The planted row sorts last, so dropping it must give back exactly the steps from before: the
    // refused start neither applied nor removed a step.
    auto after = recordedSteps();
    ASSERT_EQ(after.size(), before.size() + 1);
    after.pop_back();
    EXPECT_EQ(after, before);
}

TEST_P(MigrationTest, ServersStartingTogetherOnOneDatabaseTakeTurns)
{
    constexpr int servers = 3;
    std::vector<std::future<std::unique_ptr<Server>>> starting;
    // std::launch::async runs each start on its own thread, so the three servers with the same
    // settings race to migrate one database.
    for (int i = 0; i < servers; ++i)
        starting.push_back(std::async(std::launch::async, [this] {
            auto server = std::make_unique<Server>(settings);
            server->start();
            return server;
        }));
    std::vector<std::unique_ptr<Server>> running;
    // get() rethrows an exception thrown by start, so a server that failed while another one was
    // migrating fails the assertion here.
    for (auto& server : starting)
        ASSERT_NO_THROW(running.push_back(server.get()));

    // If the servers took turns, each step is recorded once and the seed rows are present once
    // rather than three times.
    expectEveryStepOnce();
    const auto places = openDatabase()->withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM destinations").at(0).integer(0); });
    EXPECT_EQ(places, static_cast<std::int64_t>(catalogue_test::seedPlaces().size())) << "the seed was loaded once";
    // Every server, including those that found the schema already migrated, must answer its health
    // check.
    for (const auto& server : running) {
        HttpConnection connection(server->endpoint().port());
        EXPECT_EQ(connection.request("GET", "/health").status, 200);
    }
    for (const auto& server : running) {
        server->stop();
        server->wait();
    }
}

TEST_P(MigrationTest, ADatabaseLeftByAnOlderServerUpgradesWithItsRows)
{
    {
        const auto database = openDatabase();
        // Applies the steps up to earlySchema only, so the rows below are written in the columns
        // of that older schema, all in one transaction.
        db::migrate(*database, earlySchema);
        const std::int64_t now = unixNow();
        const std::string userId = "0123456789abcdef0123456789abcdef";
        database->transaction([&](db::Connection& c) {
            c.exec("INSERT INTO users (id, full_name, email, email_key, password_hash, preferences, avatar, created_at)"
                   " VALUES (?, 'Ada Lovelace', 'Ada@Example.cm', 'ada@example.cm', ?, '[\"art\"]', 'lion', ?)",
                   {userId, PasswordHasher(PasswordHashCost::test).hash("secret1"), now - 86400});
            c.exec("INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
                   {tokens::hashOf(oldToken), userId, now - 3600, now + 86400});
            for (int i = 0; i < 10; ++i)
                c.exec("INSERT INTO login_failures (address, failed_at) VALUES ('127.0.0.1', ?)", {now - 60});
            c.exec("INSERT INTO destinations (id, name, quartier, category, description, tags, lat, lng, created_at)"
                   " VALUES ('galerie-ancienne', 'Galerie Ancienne Étoile', 'Bastos', 'attraction',"
                   " 'Peintures et sculptures.', '[\"art\"]', 3.89, 11.51, ?)",
                   {now - 86400});
            c.exec("INSERT INTO destination_tags (destination_id, tag_key) VALUES ('galerie-ancienne', 'art')");
            c.exec("INSERT INTO destination_search (destination_id, name, quartier, tags, description)"
                   " VALUES ('galerie-ancienne', 'galerie ancienne etoile', 'bastos', 'art',"
                   " 'peintures et sculptures.')");
            c.exec("INSERT INTO favorites (user_id, destination_id, created_at, position)"
                   " VALUES (?, 'galerie-ancienne', ?, 0)",
                   {userId, now - 600});
        });
    }

    // This start runs the remaining steps over the populated tables.
    start();

    expectEveryStepOnce();
    const HttpAnswer me = call("GET", "/me", std::nullopt, oldToken);
    ASSERT_EQ(me.status, 200) << "sessions survive the upgrade: " << me.body;
    EXPECT_EQ(me.json().at("full_name"), "Ada Lovelace");
    EXPECT_EQ(me.json().at("avatar"), "lion");
    EXPECT_EQ(call("GET", "/favorites", std::nullopt, oldToken).json().at("destination_ids"),
              boost::json::array{"galerie-ancienne"});
    // "ncienn" lies inside "ancienne" and is neither a whole word nor its start.
    EXPECT_EQ(catalogue_test::idsOf(call("GET", "/destinations?q=ncienn")),
              std::vector<std::string>{"galerie-ancienne"})
        << "the search texts were carried into the fragment index";
    const HttpAnswer place = call("GET", "/destinations/galerie-ancienne");
    ASSERT_EQ(place.status, 200) << place.body;
    EXPECT_EQ(place.json().at("name"), "Galerie Ancienne Étoile");
    EXPECT_EQ(place.json().at("description"), "Peintures et sculptures.") << "no English text: the French one";

    // The address differs in case from both stored forms, so it can only match through the
    // lower-cased key.
    const std::string login = R"({"email":"ADA@example.cm","password":"secret1"})";
    EXPECT_EQ(HttpConnection(port(), "127.0.0.1").request("POST", "/login", login).status, 429)
        << "the failed sign-ins counted before the upgrade still count";
    const HttpAnswer elsewhere = HttpConnection(port(), "127.0.0.2").request("POST", "/login", login);
    ASSERT_EQ(elsewhere.status, 200) << "the stored password hash still signs in: " << elsewhere.body;
    EXPECT_EQ(elsewhere.json().at("user").at("id"), "0123456789abcdef0123456789abcdef");
}
