#include "PostgresTestDatabase.h"

#include "core/Random.h"
#include "db/PostgresConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace postgres_test_database {

namespace {

struct State
{
    std::string adminUrl;
    std::string name;
    std::string url;
};

std::optional<State>& state()
{
    static std::optional<State> instance;
    return instance;
}

class DropAtEnd : public testing::Environment
{
public:
    void TearDown() override
    {
        auto& current = state();
        if (!current)
            return;
        db::PostgresConnection admin(current->adminUrl);
        admin.execScript("DROP DATABASE IF EXISTS " + current->name + " WITH (FORCE)");
        current.reset();
    }
};

const auto* dropAtEnd = testing::AddGlobalTestEnvironment(new DropAtEnd);

} // namespace

std::string withDatabaseName(const std::string& url, const std::string& name)
{
    const auto authority = url.find("://");
    const auto pathStart = url.find('/', authority == std::string::npos ? 0 : authority + 3);
    const auto queryStart = url.find('?');
    if (pathStart == std::string::npos || (queryStart != std::string::npos && pathStart > queryStart)) {
        const auto insertAt = queryStart == std::string::npos ? url.size() : queryStart;
        return url.substr(0, insertAt) + "/" + name + url.substr(insertAt);
    }
    const auto pathEnd = queryStart == std::string::npos ? url.size() : queryStart;
    return url.substr(0, pathStart + 1) + name + url.substr(pathEnd);
}

std::optional<std::string> url()
{
    const char* adminUrl = std::getenv("KOLAVIA_TEST_PG_URL");
    if (!adminUrl || !*adminUrl)
        return std::nullopt;
    auto& current = state();
    if (!current) {
        // Names come from this process only (pid and random hex), never from outside input.
        const std::string name = "kolavia_test_" + std::to_string(getpid()) + "_" + random_text::hex(4);
        db::PostgresConnection admin(adminUrl);
        admin.execScript("CREATE DATABASE " + name);
        current = State{adminUrl, name, withDatabaseName(adminUrl, name)};
    }
    return current->url;
}

void reset()
{
    const auto databaseUrl = url();
    if (!databaseUrl)
        return;
    db::PostgresConnection connection(*databaseUrl);
    connection.execScript("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
}

} // namespace postgres_test_database
