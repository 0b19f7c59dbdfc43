/*
 * Checks how long server sessions last and when they stop working. The fixture ages a session by
 * shifting both its created_at and expires_at back in the sessions table, found by the token's
 * hash. This brings a token to just before or after its end without waiting. lifetimeOf and
 * sessionsStored read the table directly, while signIn and the tests talk to the server over HTTP.
 */
#include "support/ServerHarness.h"

#include "core/Tokens.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <utility>

using boost::json::object;

namespace {

// 30 × 24 × 60 × 60 = 2,592,000 seconds, the lifetime each token is expected to get.
constexpr std::int64_t thirtyDays = 30 * 24 * 60 * 60;

std::string tokenOf(const HttpAnswer& answer)
{
    return std::string(answer.json().at("access_token").as_string());
}

} // namespace

class SessionExpiryTest : public BackendTest
{
protected:
    // Moves a session's whole life back, as if it had begun `seconds` earlier.
    void age(const std::string& token, std::int64_t seconds)
    {
        // Shifting both columns keeps expires_at - created_at unchanged, so lifetimeOf still
        // answers thirty days after aging.
        openDatabase()->withConnection([&](db::Connection& c) {
            c.exec("UPDATE sessions SET created_at = created_at - ?, expires_at = expires_at - ? WHERE token_hash = ?",
                   {seconds, seconds, tokens::hashOf(token)});
        });
    }

    std::int64_t lifetimeOf(const std::string& token)
    {
        return openDatabase()->withConnection([&](db::Connection& c) {
            const db::Rows rows = c.query("SELECT expires_at - created_at FROM sessions WHERE token_hash = ?",
                                          {tokens::hashOf(token)});
            // -1 stands for a token with no session row, as after a purge.
            return rows.empty() ? std::int64_t{-1} : rows.front().integer(0);
        });
    }

    int sessionsStored()
    {
        return static_cast<int>(openDatabase()->withConnection(
            [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM sessions").at(0).integer(0); }));
    }

    std::string signIn(const std::string& email)
    {
        const HttpAnswer answer = call("POST", "/login", object{{"email", email}, {"password", "secret1"}});
        EXPECT_EQ(answer.status, 200) << answer.body;
        // A failed sign-in is recorded and answers an empty token, so the test goes on with a
        // token the server refuses.
        return answer.status == 200 ? tokenOf(answer) : std::string();
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, SessionExpiryTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(SessionExpiryTest, EveryWayToGetATokenGivesItThirtyDays)
{
    const std::string registered = tokenOfNewUser("ada@example.cm");
    const std::string signedIn = signIn("ada@example.cm");
    // The avatar change answers a new token, the third way to get one; it uses a third sign-in, so
    // the earlier tokens are not the one rotated.
    const HttpAnswer rotation = call("PATCH", "/me/avatar?avatar=lion", std::nullopt, signIn("ada@example.cm"));
    ASSERT_EQ(rotation.status, 200) << rotation.body;
    const std::string rotated = tokenOf(rotation);

    const std::pair<const char*, std::string> issued[] = {
        {"registration", registered}, {"sign-in", signedIn}, {"avatar change", rotated}};
    for (const auto& [how, token] : issued) {
        EXPECT_EQ(lifetimeOf(token), thirtyDays) << how;
        // Aged to 60 seconds before its end, then 61 seconds more: one second past thirty days.
        age(token, thirtyDays - 60);
        EXPECT_EQ(call("GET", "/me", std::nullopt, token).status, 200) << how << ": a minute left";
        age(token, 61);
        const HttpAnswer expired = call("GET", "/me", std::nullopt, token);
        EXPECT_EQ(expired.status, 401) << how << ": thirty days and a second";
        EXPECT_EQ(expired.detail(), "Invalid or expired token") << how;
    }
}

TEST_P(SessionExpiryTest, AnExpiredTokenCannotRotateItself)
{
    const std::string token = tokenOfNewUser("ada@example.cm");
    // One second past its life: the rotation must be refused with 401, and the avatar, read
    // through a fresh sign-in, stays null.
    age(token, thirtyDays + 1);

    EXPECT_EQ(call("PATCH", "/me/avatar?avatar=lion", std::nullopt, token).status, 401);
    const HttpAnswer me = call("GET", "/me", std::nullopt, signIn("ada@example.cm"));
    ASSERT_EQ(me.status, 200) << me.body;
    EXPECT_TRUE(me.json().at("avatar").is_null()) << "the refused change was not applied";
}

TEST_P(SessionExpiryTest, ExpiredSessionsOfEveryUserArePurgedWhenASessionStarts)
{
    const std::string adaOld = tokenOfNewUser("ada@example.cm");
    const std::string adaLive = signIn("ada@example.cm");
    const std::string bobOld = tokenOfNewUser("bob@example.cm");
    const std::string bobLive = signIn("bob@example.cm");
    age(adaOld, thirtyDays + 1);
    age(bobOld, thirtyDays + 1);
    // Two users, each with one expired and one live session.
    ASSERT_EQ(sessionsStored(), 4);

    const std::string fresh = signIn("ada@example.cm");

    // Signing in as ada also removes bob's expired session: 4 − 2 + 1 = 3.
    EXPECT_EQ(sessionsStored(), 3) << "two expired sessions gone, one new";
    for (const std::string& gone : {adaOld, bobOld})
        EXPECT_EQ(lifetimeOf(gone), -1);
    for (const std::string& live : {adaLive, bobLive, fresh})
        EXPECT_EQ(call("GET", "/me", std::nullopt, live).status, 200);
}
