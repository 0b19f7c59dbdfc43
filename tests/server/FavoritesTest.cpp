/*
 * Checks the favourites endpoints over HTTP against both storage backends. Each test signs up a
 * fresh user, changes favourites with POST or DELETE on /favorites/{id}, and reads them back with
 * GET /favorites. The two fixture helpers wrap the shared server's call(): favoritesOf checks for
 * a 200 and returns the destination_ids array, and change returns only the status so a test can
 * assert on it. Together the tests pin down listing order, repeated adds and removes, separate
 * lists per user, a 404 for unknown ids and a 401 without a valid token.
 */
#include "support/SharedServerTest.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

using boost::json::array;

// Each test signs up users of its own and reads only their data and the seed: one server for the suite.
class FavoritesTest : public SharedServerTest
{
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value; the body is still parsed after a failed status check.
    boost::json::value favoritesOf(const std::string& token)
    {
        const HttpAnswer answer = call("GET", "/favorites", std::nullopt, token);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json().at("destination_ids");
    }

    // Returns just the status so the caller can wrap it in ASSERT_EQ and stream the id as context;
    // the body is dropped.
    int change(const std::string& method, const std::string& id, const std::string& token)
    {
        return call(method, "/favorites/" + id, std::nullopt, token).status;
    }
};

// Runs every test once per backend, named by backendName, so the ordering and repeat rules must
// hold for both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Shared, FavoritesTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(FavoritesTest, AreListedInTheOrderAdded)
{
    const std::string token = tokenOfNewUser("ada@example.cm");
    // A new user gets an empty array, not a missing field.
    EXPECT_EQ(favoritesOf(token), array{});

    for (const std::string id : {"mont-febe", "marche-mokolo", "hilton-yaounde"})
        ASSERT_EQ(change("POST", id, token), 200) << id;
    EXPECT_EQ(favoritesOf(token), (array{"mont-febe", "marche-mokolo", "hilton-yaounde"}));

    // Removing mont-febe and adding it again moves it to the end, so the order follows the latest
    // add, not the first.
    ASSERT_EQ(change("DELETE", "mont-febe", token), 200);
    ASSERT_EQ(change("POST", "mont-febe", token), 200);
    EXPECT_EQ(favoritesOf(token), (array{"marche-mokolo", "hilton-yaounde", "mont-febe"}));
}

TEST_P(FavoritesTest, AddingAndRemovingTwiceChangeNothingMore)
{
    const std::string token = tokenOfNewUser("ada@example.cm");

    // The second POST of the same id must answer byte for byte like the first, so adding an
    // existing favourite succeeds and creates no duplicate.
    const HttpAnswer first = call("POST", "/favorites/mont-febe", std::nullopt, token);
    const HttpAnswer again = call("POST", "/favorites/mont-febe", std::nullopt, token);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(first.json(), (boost::json::object{{"destination_id", "mont-febe"}, {"favorite", true}}));
    EXPECT_EQ(favoritesOf(token), array{"mont-febe"});

    const HttpAnswer removed = call("DELETE", "/favorites/mont-febe", std::nullopt, token);
    EXPECT_EQ(removed.status, 200);
    EXPECT_EQ(removed.json(), (boost::json::object{{"destination_id", "mont-febe"}, {"favorite", false}}));
    // Removing an id already removed, or one never added, is still a 200, so DELETE can be
    // repeated as well.
    EXPECT_EQ(change("DELETE", "mont-febe", token), 200);
    EXPECT_EQ(change("DELETE", "marche-mokolo", token), 200) << "never a favourite";
    EXPECT_EQ(favoritesOf(token), array{});
}

TEST_P(FavoritesTest, EachUserHasTheirOwn)
{
    const std::string ada = tokenOfNewUser("ada@example.cm");
    const std::string bob = tokenOfNewUser("bob@example.cm");

    ASSERT_EQ(change("POST", "mont-febe", ada), 200);
    ASSERT_EQ(change("POST", "marche-mokolo", ada), 200);
    ASSERT_EQ(change("POST", "marche-mokolo", bob), 200);
    // The second user removes one id it never added and one it did; neither call may touch the
    // first user's list.
    ASSERT_EQ(change("DELETE", "mont-febe", bob), 200);
    ASSERT_EQ(change("DELETE", "marche-mokolo", bob), 200);

    EXPECT_EQ(favoritesOf(ada), (array{"mont-febe", "marche-mokolo"}));
    EXPECT_EQ(favoritesOf(bob), array{});
}

TEST_P(FavoritesTest, AnUnknownPlaceIsNotFound)
{
    const std::string token = tokenOfNewUser("ada@example.cm");

    for (const std::string method : {"POST", "DELETE"}) {
        // The cases are an unknown id, a percent-escaped byte and a 201-character id; each must
        // give the same 404 body for both methods.
        for (const std::string& id : std::vector<std::string>{"atlantis", "%FF", std::string(201, 'x')}) {
            const HttpAnswer answer = call(method, "/favorites/" + id, std::nullopt, token);
            EXPECT_EQ(answer.status, 404) << method << ' ' << id;
            EXPECT_EQ(answer.body, R"({"detail":"Destination not found","code":"not_found"})") << method << ' ' << id;
        }
    }
    // None of the refused POSTs may have left a favourite behind.
    EXPECT_EQ(favoritesOf(token), array{});
}

TEST_P(FavoritesTest, NeedASignedInUser)
{
    for (const auto& [method, target] : {std::pair{"GET", "/favorites"}, std::pair{"POST", "/favorites/mont-febe"},
                                         std::pair{"DELETE", "/favorites/mont-febe"}}) {
        // A bad token and no token at all are told apart: the first gets a 401 whose detail is
        // about an invalid token, and the call without a token gets the not-authenticated detail.
        const HttpAnswer answer = call(method, target, std::nullopt, "not-a-token");
        EXPECT_EQ(answer.status, 401) << method;
        EXPECT_EQ(answer.detail(), "Invalid or expired token") << method;
        EXPECT_EQ(call(method, target).detail(), "Not authenticated") << method;
    }
}
