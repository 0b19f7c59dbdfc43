#include "support/ServerHarness.h"

#include "core/PasswordHasher.h"
#include "db/Migrations.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

using boost::json::object;
using testing::HasSubstr;
using testing::Not;

namespace {

// The last schema whose e-mail keys were only trimmed and ASCII-lowered.
constexpr std::int64_t schemaBeforeFolding = 5;

struct OldAccount
{
    std::string id;
    std::string email;      // as stored then: trimmed, as typed
    std::string oldKey;
    std::int64_t createdAt;
    std::string password;
};

// Three spellings of one address, accepted as three accounts before keys were folded (the
// decomposed one the oldest), and one account alone under its folded key.
const OldAccount composed{"a0000000000000000000000000000001", "jos\u00e9@x.cm", "jos\u00e9@x.cm", 200, "secret-composed"};
const OldAccount upper{"a0000000000000000000000000000002", "JOS\u00c9@X.cm", "jos\u00c9@x.cm", 300, "secret-upper"};
const OldAccount decomposed{"a0000000000000000000000000000003", "jose\u0301@x.cm", "jose\u0301@x.cm", 100,
                            "secret-decomposed"};
const OldAccount alone{"a0000000000000000000000000000004", "\u00c9LODIE@x.cm", "\u00c9lodie@x.cm", 400, "secret-alone"};

class EmailKeyMigrationTest : public testing::TestWithParam<Backend>, protected ServerHarness
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        if (!prepare(GetParam(), &whyNot))
            GTEST_SKIP() << whyNot;
        const auto database = db::Database::open(databaseUrl(), 1, 5000);
        db::migrate(*database, schemaBeforeFolding);
        const PasswordHasher hasher;
        database->withConnection([&](db::Connection& connection) {
            for (const OldAccount& account : {composed, upper, decomposed, alone})
                connection.exec("INSERT INTO users (id, full_name, email, email_key, password_hash, created_at)"
                                " VALUES (?, 'Old', ?, ?, ?, ?)",
                                {account.id, account.email, account.oldKey, hasher.hash(account.password),
                                 account.createdAt});
        });
    }

    std::string migrateAndCaptureStandardError()
    {
        const auto database = db::Database::open(databaseUrl(), 1, 5000);
        testing::internal::CaptureStderr();
        db::migrate(*database);
        return testing::internal::GetCapturedStderr();
    }

    std::string signIn(const std::string& email, const std::string& password)
    {
        const HttpAnswer answer = call("POST", "/login", object{{"email", email}, {"password", password}});
        if (answer.status != 200)
            return "status " + std::to_string(answer.status);
        return std::string(answer.json().at("user").at("id").as_string());
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, EmailKeyMigrationTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(EmailKeyMigrationTest, CollidingAccountsAreReportedAndAllStillSignIn)
{
    const std::string told = migrateAndCaptureStandardError();

    EXPECT_THAT(told, HasSubstr(composed.id));
    EXPECT_THAT(told, HasSubstr(upper.id + " <" + upper.email + ">"));
    EXPECT_THAT(told, HasSubstr(decomposed.id));
    EXPECT_THAT(told, HasSubstr("<jos\u00e9@x.cm>"));
    EXPECT_THAT(told, Not(HasSubstr(alone.id)));

    start();
    // Each former spelling reaches its own account, as before.
    EXPECT_EQ(signIn(composed.email, composed.password), composed.id);
    EXPECT_EQ(signIn(upper.email, upper.password), upper.id);
    EXPECT_EQ(signIn(decomposed.email, decomposed.password), decomposed.id);
    // Another spelling reaches the account that already held the folded key, though it is not the oldest.
    EXPECT_EQ(signIn("Jos\u00e9@x.CM", composed.password), composed.id);
    // An account alone under its folded key is now found under any spelling.
    EXPECT_EQ(signIn("\u00e9lodie@X.CM", alone.password), alone.id);
    EXPECT_EQ(signIn(alone.email, alone.password), alone.id);

    const HttpAnswer again = call("POST", "/register",
                                  object{{"full_name", "New"}, {"email", "JOSE\u0301@x.cm"}, {"password", "secret1"}});
    EXPECT_EQ(again.status, 409);
}

TEST_P(EmailKeyMigrationTest, ARestartedServerReportsNothingMore)
{
    migrateAndCaptureStandardError();

    EXPECT_EQ(migrateAndCaptureStandardError(), "");
}
