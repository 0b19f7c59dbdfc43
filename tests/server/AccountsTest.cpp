/*
 * Tests the account endpoints (register, login, me, avatar, health) against the fixture's HTTP
 * server, with every test run once on SQLite and once on Postgres. Requests go through call or
 * HttpConnection, and openDatabase gives direct access to the rows so tests can check what is
 * stored or age rate-limit hits. Tests that change settings restart with stop() and start() before
 * sending requests, and startAnother adds a second server on the same database to show that counts
 * are shared. Throttle tests rewrite rate_hits.hit_at and use secondWithTimeLeft so that ages
 * given in whole seconds stay exact.
 */
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include "core/Clock.h"

#include <future>
#include <regex>
#include <set>
#include <thread>

using boost::json::array;
using boost::json::object;
using testing::HasSubstr;

namespace {

// Uses Boost.JSON's checked accessors, which throw when the value is not an object or the key is
// missing or not a string, so a malformed answer fails the test.
std::string text(const boost::json::value& value, std::string_view key)
{
    return std::string(value.as_object().at(key).as_string());
}

std::string tokenOf(const object& answer)
{
    return std::string(answer.at("access_token").as_string());
}

object credentials(const std::string& email, const std::string& password)
{
    return {{"email", email}, {"password", password}};
}

// Always uses the password "secret1", which later tests rely on when signing in to accounts made
// this way.
object newAccount(const std::string& email)
{
    return {{"full_name", "Ada"}, {"email", email}, {"password", "secret1"}, {"preferences", array{}}};
}

} // namespace

class AccountsTest : public BackendTest
{
};

// Two instances of every test, named by backendName, one per storage backend.
INSTANTIATE_TEST_SUITE_P(Backends, AccountsTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(AccountsTest, RegisterAnswersATokenAndTheNewUser)
{
    // The name and email carry surrounding spaces and "food" is listed twice, to check trimming
    // and removal of duplicates.
    const HttpAnswer answer = call("POST", "/register",
                                   object{{"full_name", "  Ada Lovelace "},
                                          {"email", " Ada@Example.cm "},
                                          {"password", "secret1"},
                                          {"preferences", array{"food", "art", "food", "nature"}}});

    ASSERT_EQ(answer.status, 201) << answer.body;
    const object body = answer.json().as_object();
    // A token of exactly 43 characters drawn from letters, digits, '_' and '-'.
    EXPECT_TRUE(std::regex_match(tokenOf(body), std::regex("[A-Za-z0-9_-]{43}")));
    EXPECT_EQ(body.at("token_type"), "bearer");
    const object& user = body.at("user").as_object();
    EXPECT_TRUE(std::regex_match(std::string(user.at("id").as_string()), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(user.at("full_name"), "Ada Lovelace");
    EXPECT_EQ(user.at("email"), "Ada@Example.cm");
    // The duplicate is dropped and the first-seen order kept: food, art, nature.
    EXPECT_EQ(user.at("preferences"), (array{"food", "art", "nature"}));
    EXPECT_TRUE(user.at("avatar").is_null());
    EXPECT_EQ(answer.header("cache-control"), "no-store");

    const HttpAnswer me = call("GET", "/me", std::nullopt, tokenOf(body));
    ASSERT_EQ(me.status, 200) << me.body;
    // The new token works at once, and /me answers with the same user object that registration
    // returned.
    EXPECT_EQ(me.json(), boost::json::value(user));
}

TEST_P(AccountsTest, AnEmailIsTakenWhateverItsCaseAndSurroundingSpaces)
{
    registerUser("ada@example.cm");

    // Exact, upper-case and space- or tab-padded spellings must all hit the same account.
    for (const std::string email : {"ada@example.cm", "ADA@Example.CM", "  ada@example.cm\t"}) {
        const HttpAnswer answer = call("POST", "/register",
                                       object{{"full_name", "Other"}, {"email", email}, {"password", "another1"},
                                              {"preferences", array{}}});
        EXPECT_EQ(answer.status, 409) << email;
        EXPECT_EQ(answer.body, R"({"detail":"Email already registered","code":"email_taken","field":"email"})") << email;
    }
}

TEST_P(AccountsTest, SimultaneousRegistrationsOfOneEmailCreateOneAccount)
{
    // Four registrations sent at once, alternating two case spellings of one address, so the
    // uniqueness check is contended.
    std::vector<std::future<int>> statuses;
    for (int i = 0; i < 4; ++i) {
        statuses.push_back(std::async(std::launch::async, [this, i] {
            return call("POST", "/register",
                        object{{"full_name", "Ada " + std::to_string(i)}, {"email", i % 2 ? "ADA@example.cm" : "ada@example.cm"},
                               {"password", "secret1"}, {"preferences", array{}}})
                .status;
        }));
    }
    std::multiset<int> seen;
    for (auto& status : statuses)
        seen.insert(status.get());

    // Exactly one 201, whichever thread wins, and exactly one row in users.
    EXPECT_EQ(seen, (std::multiset<int>{201, 409, 409, 409}));
    const auto users = openDatabase()->withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM users").at(0).integer(0); });
    EXPECT_EQ(users, 1);
}

TEST_P(AccountsTest, LoginAcceptsAnyCaseOfTheEmailAndIssuesAnotherToken)
{
    const object registered = registerUser("ada@example.cm");

    const HttpAnswer answer = call("POST", "/login", credentials(" ADA@example.CM ", "secret1"));

    ASSERT_EQ(answer.status, 200) << answer.body;
    const object body = answer.json().as_object();
    EXPECT_EQ(body.at("token_type"), "bearer");
    EXPECT_EQ(body.at("user"), registered.at("user"));
    // Each login issues a new token, and the earlier one stays valid alongside it.
    EXPECT_NE(tokenOf(body), tokenOf(registered));
    EXPECT_EQ(call("GET", "/me", std::nullopt, tokenOf(body)).status, 200);
    EXPECT_EQ(call("GET", "/me", std::nullopt, tokenOf(registered)).status, 200);
}

TEST_P(AccountsTest, AWrongPasswordAndAnUnknownEmailGetTheSameRefusal)
{
    registerUser("ada@example.cm");

    const HttpAnswer wrongPassword = call("POST", "/login", credentials("ada@example.cm", "secret2"));
    const HttpAnswer unknownEmail = call("POST", "/login", credentials("bob@example.cm", "secret1"));

    EXPECT_EQ(wrongPassword.status, 401);
    EXPECT_EQ(unknownEmail.status, 401);
    EXPECT_EQ(wrongPassword.body, R"({"detail":"Invalid email or password","code":"invalid_credentials"})");
    // Identical bodies, so the answer does not reveal whether the email exists.
    EXPECT_EQ(unknownEmail.body, wrongPassword.body);
}

TEST_P(AccountsTest, PasswordsAndTokensAreStoredOnlyAsHashes)
{
    const object registered = registerUser("ada@example.cm", "secret1");
    const auto database = openDatabase();

    const auto passwordHash = database->withConnection(
        [](db::Connection& c) { return c.query("SELECT password_hash FROM users").at(0).text(0); });
    const auto tokenHashes = database->withConnection(
        [](db::Connection& c) { return c.query("SELECT token_hash FROM sessions"); });

    // The stored password is an argon2id hash string and does not contain the plain password.
    EXPECT_THAT(passwordHash, testing::StartsWith("$argon2id$"));
    EXPECT_THAT(passwordHash, testing::Not(HasSubstr("secret1")));
    ASSERT_EQ(tokenHashes.size(), 1u);
    // One session row whose stored value is 64 hex characters and differs from the token handed
    // out.
    EXPECT_TRUE(std::regex_match(tokenHashes[0].text(0), std::regex("[0-9a-f]{64}")));
    EXPECT_NE(tokenHashes[0].text(0), tokenOf(registered));
}

TEST_P(AccountsTest, RequestsWithoutAUsableTokenAreRefused)
{
    const std::string token = tokenOf(registerUser("ada@example.cm"));
    std::string forged = token;
    // Changes the character at index 10 to a different letter while keeping the length, so the
    // token is well formed but unknown.
    forged[10] = forged[10] == 'A' ? 'B' : 'A';

    struct Case
    {
        std::optional<std::string> authorization;
        std::string detail;
    };
    // Asked without Accept-Language: in French.
    const Case cases[] = {
        {std::nullopt, "Non authentifié"},
        {"Basic YWRhOnNlY3JldDE=", "Non authentifié"},
        {"Bearer ", "Non authentifié"},
        {"Bearer " + forged, "Jeton invalide ou expiré"},
        {"Bearer " + token.substr(0, token.size() - 1), "Jeton invalide ou expiré"},
        {"Bearer " + token + "A", "Jeton invalide ou expiré"},
        {"Bearer not-a-token", "Jeton invalide ou expiré"},
    };
    for (const Case& c : cases) {
        HttpConnection::Headers headers;
        if (c.authorization)
            headers.emplace_back("Authorization", *c.authorization);
        HttpConnection connection(port());
        const HttpAnswer answer = connection.request("GET", "/me", std::nullopt, headers);
        EXPECT_EQ(answer.status, 401) << c.authorization.value_or("(none)");
        EXPECT_EQ(answer.detail(), c.detail) << c.authorization.value_or("(none)");
        // Every refusal carries the Bearer challenge header.
        EXPECT_EQ(answer.header("www-authenticate"), "Bearer");
    }
    EXPECT_EQ(call("GET", "/me", std::nullopt, token).status, 200);
    HttpConnection lowerCaseScheme(port());
    // The scheme is matched without regard to case.
    EXPECT_EQ(lowerCaseScheme.request("GET", "/me", std::nullopt, {{"Authorization", "bearer " + token}}).status, 200);
}

TEST_P(AccountsTest, AnExpiredTokenIsRefused)
{
    const std::string token = tokenOf(registerUser("ada@example.cm"));
    // Sets every session's expiry to 1, long past, while leaving the token itself unchanged.
    openDatabase()->withConnection([](db::Connection& c) { c.exec("UPDATE sessions SET expires_at = 1"); });

    const HttpAnswer answer = call("GET", "/me", std::nullopt, token);

    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.detail(), "Invalid or expired token");
}

TEST_P(AccountsTest, ChangingTheAvatarRotatesTheToken)
{
    // A successful avatar change issues a new token and ends the old one.
    const std::string oldToken = tokenOf(registerUser("ada@example.cm"));

    const HttpAnswer answer = call("PATCH", "/me/avatar?avatar=lion", std::nullopt, oldToken);

    ASSERT_EQ(answer.status, 200) << answer.body;
    const object body = answer.json().as_object();
    const std::string newToken = tokenOf(body);
    EXPECT_NE(newToken, oldToken);
    EXPECT_EQ(body.at("token_type"), "bearer");
    EXPECT_EQ(body.at("user").at("avatar"), "lion");

    // The old token is refused for reading and for another change alike.
    EXPECT_EQ(call("GET", "/me", std::nullopt, oldToken).detail(), "Invalid or expired token");
    EXPECT_EQ(call("PATCH", "/me/avatar?avatar=car", std::nullopt, oldToken).status, 401);
    const HttpAnswer me = call("GET", "/me", std::nullopt, newToken);
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(text(me.json(), "avatar"), "lion");

    const HttpAnswer login = call("POST", "/login", credentials("ada@example.cm", "secret1"));
    // The avatar is stored on the account, so a fresh login reports it too.
    EXPECT_EQ(login.json().at("user").at("avatar"), "lion");
}

TEST_P(AccountsTest, TheAvatarMustBeOneOfTheSixKeys)
{
    std::string token = tokenOf(registerUser("ada@example.cm"));

    // Every accepted change rotates the token, so the new one is kept for the next request.
    for (const std::string key : {"boy", "girl", "lion", "car", "bike", "controller"}) {
        const HttpAnswer answer = call("PATCH", "/me/avatar?avatar=" + key, std::nullopt, token);
        ASSERT_EQ(answer.status, 200) << key;
        EXPECT_EQ(answer.json().at("user").at("avatar"), key.c_str());
        token = tokenOf(answer.json().as_object());
    }
    // A missing parameter, an empty one, the wrong case and an unknown key are all 422, with
    // 'avatar' named in the detail.
    for (const std::string target : {"/me/avatar", "/me/avatar?avatar=", "/me/avatar?avatar=Lion",
                                     "/me/avatar?avatar=dragon"}) {
        const HttpAnswer answer = call("PATCH", target, std::nullopt, token);
        EXPECT_EQ(answer.status, 422) << target;
        EXPECT_THAT(answer.detail(), HasSubstr("'avatar'")) << target;
    }
    // A refused change does not rotate the token.
    EXPECT_EQ(call("GET", "/me", std::nullopt, token).status, 200) << "a refused change keeps the token";
    // With no token at all the change is refused before any check of the value.
    EXPECT_EQ(call("PATCH", "/me/avatar?avatar=lion").status, 401);
}

TEST_P(AccountsTest, TooManyFailedLoginsFromOneAddressAreThrottled)
{
    registerUser("ada@example.cm");
    // Ten failed logins are still answered 401; the eleventh attempt is 429 even with the right
    // password.
    for (int attempt = 1; attempt <= 10; ++attempt)
        ASSERT_EQ(call("POST", "/login", credentials("ada@example.cm", "wrong-" + std::to_string(attempt))).status,
                  401) << attempt;

    const HttpAnswer wrong = call("POST", "/login", credentials("ada@example.cm", "wrong-11"));
    const HttpAnswer right = call("POST", "/login", credentials("ada@example.cm", "secret1"));

    for (const HttpAnswer& answer : {wrong, right}) {
        EXPECT_EQ(answer.status, 429);
        EXPECT_EQ(answer.detail(), "Too many failed login attempts. Try again later.");
        const int retryAfter = std::stoi(answer.header("retry-after"));
        EXPECT_GT(retryAfter, 0);
        // Retry-After is a positive number of seconds, at most the 15-minute window.
        EXPECT_LE(retryAfter, 15 * 60);
    }
}

TEST_P(AccountsTest, ServersSharingADatabaseShareTheFailureCount)
{
    registerUser("ada@example.cm");
    const auto other = startAnother();
    const auto loginOn = [](unsigned short serverPort, const std::string& password) {
        HttpConnection connection(serverPort);
        return connection.request("POST", "/login",
                                  boost::json::serialize(credentials("ada@example.cm", password)));
    };
    // Odd attempts go to the first server and even ones to the second, 5 each; the eleventh being
    // refused on both shows the count is kept in the shared database.
    for (int attempt = 1; attempt <= 10; ++attempt)
        ASSERT_EQ(loginOn(attempt % 2 ? port() : other->endpoint().port(), "wrong").status, 401) << attempt;

    EXPECT_EQ(loginOn(port(), "wrong").status, 429);
    EXPECT_EQ(loginOn(other->endpoint().port(), "secret1").status, 429);
    // The second server is stopped and joined before the test ends.
    other->stop();
    other->wait();
}

TEST_P(AccountsTest, ASuccessfulLoginResetsTheCount)
{
    registerUser("ada@example.cm");
    // Nine failures, then a success; the next ten failures for another email are all 401, so the
    // success cleared the count, and only the eleventh is 429.
    for (int attempt = 1; attempt <= 9; ++attempt)
        ASSERT_EQ(call("POST", "/login", credentials("ada@example.cm", "wrong")).status, 401);
    ASSERT_EQ(call("POST", "/login", credentials("ada@example.cm", "secret1")).status, 200);

    for (int attempt = 1; attempt <= 10; ++attempt)
        ASSERT_EQ(call("POST", "/login", credentials("nobody@example.cm", "wrong")).status, 401) << attempt;
    EXPECT_EQ(call("POST", "/login", credentials("nobody@example.cm", "wrong")).status, 429);
}

TEST_P(AccountsTest, SigningIntoAnotherAccountKeepsTheGuessesCounted)
{
    registerUser("ada@example.cm");
    registerUser("eve@example.cm");
    // A success on another account clears none of the nine guesses: the tenth is still 401 and the
    // eleventh is 429.
    for (int attempt = 1; attempt <= 9; ++attempt)
        ASSERT_EQ(call("POST", "/login", credentials("ada@example.cm", "guess")).status, 401) << attempt;
    ASSERT_EQ(call("POST", "/login", credentials("eve@example.cm", "secret1")).status, 200);

    ASSERT_EQ(call("POST", "/login", credentials("ada@example.cm", "guess")).status, 401);
    EXPECT_EQ(call("POST", "/login", credentials("ada@example.cm", "guess")).status, 429);
}

TEST_P(AccountsTest, FailuresOlderThanTheWindowNoLongerCount)
{
    registerUser("ada@example.cm");
    for (int attempt = 1; attempt <= 10; ++attempt)
        ASSERT_EQ(call("POST", "/login", credentials("ada@example.cm", "wrong")).status, 401);
    // Moving every failure 901 seconds back puts it outside the 900-second window, so the next
    // login succeeds.
    openDatabase()->withConnection(
        [](db::Connection& c) { c.exec("UPDATE rate_hits SET hit_at = hit_at - 901 WHERE action = 'failed_sign_in'"); });

    EXPECT_EQ(call("POST", "/login", credentials("ada@example.cm", "secret1")).status, 200);
}

namespace {

// The current second, with at least 300 ms of it left (else the next one), so that a scripted age in whole
// seconds is still exact when the server reads its clock a few milliseconds later.
std::int64_t secondWithTimeLeft()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto intoSecond = now - floor<seconds>(now);
    // More than 700 ms into the second, it sleeps to 5 ms past the next boundary: at 12.800 s it
    // sleeps 205 ms and returns 13.
    if (intoSecond > milliseconds(700))
        std::this_thread::sleep_for(seconds(1) - intoSecond + milliseconds(5));
    return unixNow();
}

struct FailedLogins
{
    const char* from;
    int count;
    // When true, each failure uses its own invented email, so the throttle can only be counting by
    // address, not by account.
    bool oneEmailEach;   // else all against the registered account
};

// Failed sign-ins, aged by `ageSeconds`, then one sign-in with the right password.
struct ThrottleCase
{
    const char* name;
    std::vector<FailedLogins> failures;
    std::int64_t ageSeconds;
    const char* signInFrom;
    int status;
    // Expected Retry-After in seconds, before any adjustment for seconds that elapse during the
    // request.
    std::int64_t retryAfter;   // when the status is 429
};

HttpAnswer loginFrom(unsigned short port, const std::string& address, const object& body)
{
    HttpConnection connection(port, address);
    return connection.request("POST", "/login", boost::json::serialize(body));
}

} // namespace

TEST_P(AccountsTest, FailedLoginsAreCountedPerAddressOverFifteenMinutes)
{
    registerUser("ada@example.cm");
    // The window is 900 s: failures aged 600 s leave 300 s to wait, aged 899 s leave 1 s, and aged
    // 900 s no longer count.
    const ThrottleCase cases[] = {
        {"ten e-mails from one address", {{"127.0.0.1", 10, true}}, 0, "127.0.0.1", 429, 900},
        {"nine leave one more try", {{"127.0.0.1", 9, true}}, 0, "127.0.0.1", 200, 0},
        {"another address is not held back", {{"127.0.0.1", 10, true}}, 0, "127.0.0.2", 200, 0},
        {"another address's failures do not add up",
         {{"127.0.0.2", 10, true}, {"127.0.0.1", 9, false}}, 0, "127.0.0.1", 200, 0},
        {"aged 600 s, the rest of the window is waited", {{"127.0.0.1", 10, false}}, 600, "127.0.0.1", 429, 300},
        {"aged 899 s they still count", {{"127.0.0.1", 10, true}}, 899, "127.0.0.1", 429, 1},
        {"aged 900 s they are forgotten", {{"127.0.0.1", 10, true}}, 900, "127.0.0.1", 200, 0},
    };
    const auto database = openDatabase();
    for (const ThrottleCase& c : cases) {
        // Only failed sign-ins are cleared between cases; the registration hit from registerUser
        // stays.
        database->withConnection([](db::Connection& connection) { connection.exec("DELETE FROM rate_hits WHERE action = 'failed_sign_in'"); });
        int sent = 0;
        for (const FailedLogins& failures : c.failures) {
            // `sent` runs across every group of a case, so invented emails never repeat within it.
            for (int i = 0; i < failures.count; ++i, ++sent) {
                const std::string email =
                    failures.oneEmailEach ? "guess" + std::to_string(sent) + "@example.cm" : "ada@example.cm";
                ASSERT_EQ(loginFrom(port(), failures.from, credentials(email, "wrong")).status, 401)
                    << c.name << ", failure " << sent + 1;
            }
        }
        const std::int64_t now = secondWithTimeLeft();
        database->withConnection([&](db::Connection& connection) {
            // Every failure gets the same timestamp, now minus the case's age.
            connection.exec("UPDATE rate_hits SET hit_at = ? WHERE action = 'failed_sign_in'", {now - c.ageSeconds});
        });

        const std::int64_t before = unixNow();
        const HttpAnswer answer = loginFrom(port(), c.signInFrom, credentials("ada@example.cm", "secret1"));
        const std::int64_t after = unixNow();

        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        if (c.status == 429 && answer.status == 429) {
            EXPECT_EQ(answer.detail(), "Trop de tentatives de connexion échouées. Réessayez plus tard.") << c.name;
            EXPECT_EQ(answer.json().at("code"), "rate_limited") << c.name;
            const std::int64_t retryAfter = std::stoll(answer.header("retry-after"));
            // Exact unless a second ended before the server read its clock.
            EXPECT_GE(retryAfter, std::max<std::int64_t>(1, c.retryAfter - (after - now))) << c.name;
            EXPECT_LE(retryAfter, c.retryAfter - (before - now)) << c.name;
        }
    }
}

TEST_P(AccountsTest, HealthChecksTheDatabase)
{
    const HttpAnswer answer = call("GET", "/health");

    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"status":"ok"})");
}

TEST_P(AccountsTest, AStorageFailureIsAnsweredAsAnInternalErrorWithADetail)
{
    // Dropping rate_hits makes the login's rate-limit storage fail, which must give a generic 500
    // body while /health still answers.
    openDatabase()->withConnection([](db::Connection& c) { c.execScript("DROP TABLE rate_hits"); });

    const HttpAnswer answer = call("POST", "/login", credentials("ada@example.cm", "secret1"));

    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.body, R"({"detail":"Internal server error","code":"internal"})");
    EXPECT_EQ(call("GET", "/health").status, 200) << "the server keeps serving";
}

TEST_P(AccountsTest, RegistrationsFromOneAddressAreLimitedPerWindow)
{
    // A window of its own, so that the Retry-After shows it comes from the setting.
    settings.auth.registrationWindow = std::chrono::seconds(600);
    // Restarts so the server runs with the new window setting.
    stop();
    start();
    const std::int64_t first = unixNow();
    for (int account = 1; account <= 10; ++account)
        ASSERT_EQ(call("POST", "/register", newAccount("user" + std::to_string(account) + "@x.cm")).status, 201)
            << account;
    // The earliest stored registration hit; the window ends 600 s after it.
    const std::int64_t firstStored = openDatabase()->withConnection([](db::Connection& c) {
        return c.query("SELECT MIN(hit_at) FROM rate_hits WHERE action = 'registration'").at(0).integer(0);
    });
    ASSERT_GE(firstStored, first);

    const std::int64_t before = unixNow();
    const HttpAnswer eleventh = call("POST", "/register", newAccount("user11@x.cm"));
    const std::int64_t after = unixNow();

    EXPECT_EQ(eleventh.status, 429);
    EXPECT_EQ(eleventh.detail(), "Too many accounts created from this address. Try again later.");
    EXPECT_EQ(eleventh.json().at("code"), "rate_limited");
    const std::int64_t retryAfter = std::stoll(eleventh.header("retry-after"));
    // E.g. firstStored 1000 with before 1030 and after 1031 accepts 569 to 570.
    EXPECT_GE(retryAfter, firstStored + 600 - after);
    EXPECT_LE(retryAfter, firstStored + 600 - before);
    // The refused registration created no account, so signing in to it fails.
    EXPECT_EQ(call("POST", "/login", credentials("user11@x.cm", "secret1")).status, 401) << "no account was made";

    // The same request from another address is not held back by the first address's count.
    const HttpAnswer elsewhere = HttpConnection(port(), "127.0.0.2")
                                     .request("POST", "/register", boost::json::serialize(newAccount("user11@x.cm")));
    EXPECT_EQ(elsewhere.status, 201) << elsewhere.body;
}

TEST_P(AccountsTest, RegistrationsCountForOneHour)
{
    for (int account = 1; account <= 10; ++account)
        ASSERT_EQ(call("POST", "/register", newAccount("user" + std::to_string(account) + "@x.cm")).status, 201)
            << account;
    const auto database = openDatabase();
    struct Case
    {
        std::int64_t ageSeconds;
        int status;
    };
    // Aged 3599 s the hits still count, leaving 1 s of the hour; aged 3600 s they are forgotten.
    // The refused first attempt leaves the address free for the second.
    for (const Case c : {Case{3599, 429}, Case{3600, 201}}) {
        const std::int64_t now = secondWithTimeLeft();
        database->withConnection(
            [&](db::Connection& connection) { connection.exec("UPDATE rate_hits SET hit_at = ? WHERE action = 'registration'", {now - c.ageSeconds}); });
        const HttpAnswer answer = call("POST", "/register", newAccount("late@x.cm"));
        EXPECT_EQ(answer.status, c.status) << "aged " << c.ageSeconds << " s: " << answer.body;
        if (answer.status == 429) {
            EXPECT_EQ(answer.header("retry-after"), "1") << "the last second of the window";
        }
    }
}

TEST_P(AccountsTest, TheRegistrationCountHoldsAcrossServersAndRestarts)
{
    // With a limit of 2, one registration per server fills the count, the third is refused on the
    // second server, and after a restart it is still refused, so the count lives in the database.
    settings.auth.maxRegistrations = 2;
    stop();
    start();
    const auto other = startAnother();
    HttpConnection onOther(other->endpoint().port());
    ASSERT_EQ(call("POST", "/register", newAccount("one@x.cm")).status, 201);
    ASSERT_EQ(onOther.request("POST", "/register", boost::json::serialize(newAccount("two@x.cm"))).status, 201);
    EXPECT_EQ(onOther.request("POST", "/register", boost::json::serialize(newAccount("three@x.cm"))).status, 429);
    other->stop();
    other->wait();

    stop();
    start();
    EXPECT_EQ(call("POST", "/register", newAccount("three@x.cm")).status, 429);
}

TEST_P(AccountsTest, ParallelWrongPasswordsGetExactlyTheAllowedAttempts)
{
    // More threads, so more database connections, so that more attempts race for the count at once.
    settings.threads = 8;
    stop();
    start();
    registerUser("ada@example.cm");
    std::vector<std::future<int>> statuses;
    for (int i = 0; i < 40; ++i)
        statuses.push_back(std::async(std::launch::async, [this, i] {
            return call("POST", "/login", credentials("ada@example.cm", "wrong-" + std::to_string(i))).status;
        }));
    std::multiset<int> seen;
    for (auto& status : statuses)
        seen.insert(status.get());

    // Exactly 10 of the 40 concurrent attempts get 401, so counting and checking cannot interleave
    // and admit extra guesses.
    EXPECT_EQ(seen.count(401), 10u);
    EXPECT_EQ(seen.count(429), 30u);
}

TEST_P(AccountsTest, ParallelRegistrationsFromOneAddressCreateExactlyTheAllowedAccounts)
{
    settings.threads = 8;
    settings.auth.maxRegistrations = 4;
    stop();
    start();
    std::vector<std::future<int>> statuses;
    for (int i = 0; i < 12; ++i)
        statuses.push_back(std::async(std::launch::async, [this, i] {
            return call("POST", "/register", newAccount("racer" + std::to_string(i) + "@x.cm")).status;
        }));
    std::multiset<int> seen;
    for (auto& status : statuses)
        seen.insert(status.get());

    // Exactly the 4 allowed registrations succeed out of 12 concurrent ones, and the users table
    // holds exactly 4 rows.
    EXPECT_EQ(seen.count(201), 4u);
    EXPECT_EQ(seen.count(429), 8u);
    const auto accounts = openDatabase()->withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM users").at(0).integer(0); });
    EXPECT_EQ(accounts, 4);
}

TEST_P(AccountsTest, LookAlikeAddressesCannotRegisterASecondAccount)
{
    // The address is registered with the accented letter precomposed.
    registerUser("jos\u00e9@x.cm");
    struct Case
    {
        const char* name;
        std::string email;
        int status;
        std::string detail;
    };
    const std::string taken = "Email already registered";
    const std::string hidden =
        "Field 'email' must not contain invisible characters, control characters or spaces";
    // Differences in case, Unicode composition and ASCII spaces resolve to the taken address
    // (409); invisible, format or non-ASCII space characters are refused outright (422), including
    // a trailing no-break space, which is not trimmed like a tab.
    const Case cases[] = {
        {"decomposed", "jose\u0301@x.cm", 409, taken},
        {"upper case", "JOS\u00c9@X.CM", 409, taken},
        {"upper case decomposed", "JOSE\u0301@x.cm", 409, taken},
        {"ascii spaces around", "  jos\u00e9@x.cm\t", 409, taken},
        {"zero-width space", "jos\u200b\u00e9@x.cm", 422, hidden},
        {"right-to-left override", "\u202ejos\u00e9@x.cm", 422, hidden},
        {"trailing no-break space", "jos\u00e9@x.cm\u00a0", 422, hidden},
        {"soft hyphen", "jo\u00ads\u00e9@x.cm", 422, hidden},
        {"byte order mark", "\ufeffjos\u00e9@x.cm", 422, hidden},
        {"line separator", "jos\u00e9@x.cm\u2028", 422, hidden},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = call("POST", "/register", newAccount(c.email));
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.detail(), c.detail) << c.name;
    }
    const auto accounts = openDatabase()->withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM users").at(0).integer(0); });
    // None of the variants created a second account.
    EXPECT_EQ(accounts, 1);
}

TEST_P(AccountsTest, AnAddressIsStoredComposedAndSignsInUnderAnySpelling)
{
    // A decomposed accent is stored precomposed, and logins in any case or composition find the
    // same user.
    const object registered = registerUser("Ade\u0300le@x.cm");
    EXPECT_EQ(registered.at("user").at("email"), "Ad\u00e8le@x.cm");

    for (const std::string email : {"ad\u00e8le@x.cm", "ADE\u0300LE@X.CM", "AD\u00c8LE@x.cm"}) {
        const HttpAnswer answer = call("POST", "/login", credentials(email, "secret1"));
        ASSERT_EQ(answer.status, 200) << email;
        EXPECT_EQ(answer.json().at("user"), registered.at("user")) << email;
    }
}
