#include "support/PostgresTestDatabase.h"
#include "support/ServerHarness.h"

#include "db/PostgresConnection.h"

#include <gmock/gmock.h>

namespace {

constexpr int poolAttempts = 5;   // more than the server's connections: each may fail or recover once

// The database of a postgresql:// address: the last path segment.
std::string databaseNameOf(const std::string& url)
{
    const std::string path = url.substr(0, url.find('?'));
    return path.substr(path.rfind('/') + 1);
}

// Keeps the test database closed to new sessions and ends the open ones, as a database going down
// does; opens it again when it goes out of scope, so that the next test finds it.
class UnreachableDatabase
{
public:
    explicit UnreachableDatabase(const std::string& url)
        : m_admin(postgres_test_database::withDatabaseName(url, "postgres"))
        , m_name(databaseNameOf(url))
    {
        m_admin.execScript("ALTER DATABASE " + m_name + " ALLOW_CONNECTIONS false");
        m_admin.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?", {m_name});
    }

    ~UnreachableDatabase() { reopen(); }

    void reopen()
    {
        if (m_open)
            return;
        m_admin.execScript("ALTER DATABASE " + m_name + " ALLOW_CONNECTIONS true");
        m_open = true;
    }

private:
    db::PostgresConnection m_admin;
    std::string m_name;
    bool m_open = false;
};

} // namespace

class HealthTest : public testing::Test, protected ServerHarness
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        if (!prepare(Backend::Postgres, &whyNot))
            GTEST_SKIP() << whyNot;
        start();
    }

    HttpAnswer healthAfterRetries(int expectedStatus)
    {
        HttpAnswer answer;
        for (int attempt = 0; attempt < poolAttempts; ++attempt) {
            answer = call("GET", "/health");
            if (answer.status == expectedStatus)
                break;
        }
        return answer;
    }
};

TEST_F(HealthTest, AnUnreachableDatabaseIs503AndItsReturn200Again)
{
    ASSERT_EQ(call("GET", "/health").status, 200);
    UnreachableDatabase down(databaseUrl());

    for (int attempt = 0; attempt < poolAttempts; ++attempt) {
        const HttpAnswer answer = call("GET", "/health");
        EXPECT_EQ(answer.status, 503) << "attempt " << attempt;
        EXPECT_EQ(answer.body, R"({"detail":"Database unavailable","code":"unavailable"})") << "attempt " << attempt;
    }

    down.reopen();
    const HttpAnswer back = healthAfterRetries(200);
    EXPECT_EQ(back.status, 200) << "the server reconnects once the database is back";
    EXPECT_EQ(back.body, R"({"status":"ok"})");
}
