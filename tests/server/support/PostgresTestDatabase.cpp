/*
 * Keeps this process's scratch PostgreSQL databases inside the server named by the environment's
 * admin URL. state() holds the main database, created lazily by url() or by resetToSeed();
 * others() lists extra seeded copies from seededDatabase(). reset() empties the main database in
 * place, while resetToSeed() drops it and recreates it from the seeded template. A gtest global
 * environment drops every one of them when the run ends, and each function returns nothing when
 * the variable is unset or empty.
 */
#include "PostgresTestDatabase.h"

#include "PostgresTemplate.h"

#include "core/Random.h"
#include "db/PostgresConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <unistd.h>

namespace postgres_test_database {

namespace {

// The admin URL, the database's name, and the admin URL pointed at that name.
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

// The seeded databases of servers that outlive one test.
std::vector<std::string>& others()
{
    static std::vector<std::string> names;
    return names;
}

const char* adminUrl()
{
    // An empty variable counts as unset.
    const char* url = std::getenv("KOLAVIA_TEST_PG_URL");
    return url && *url ? url : nullptr;
}

// Names come from this process only (pid and random hex), never from outside input.
std::string newName()
{
    // The pid keeps concurrent test processes on one server from picking the same name.
    return "kolavia_test_" + std::to_string(getpid()) + "_" + random_text::hex(4);
}

class DropAtEnd : public testing::Environment
{
public:
    // Runs once after all tests; it clears the records afterwards so nothing is dropped twice.
    void TearDown() override
    {
        auto& current = state();
        const char* admin = adminUrl();
        if (!admin || (!current && others().empty()))
            return;
        db::PostgresConnection connection(admin);
        if (current)
            connection.execScript("DROP DATABASE IF EXISTS " + current->name + " WITH (FORCE)");
        for (const auto& name : others())
            connection.execScript("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        current.reset();
        others().clear();
    }
};

// Registered during static initialisation; gtest takes ownership of the environment.
const auto* dropAtEnd = testing::AddGlobalTestEnvironment(new DropAtEnd);

} // namespace

std::string withDatabaseName(const std::string& url, const std::string& name)
{
    const auto authority = url.find("://");
    // Searching after "://" keeps the scheme's slashes from being taken as the path.
    const auto pathStart = url.find('/', authority == std::string::npos ? 0 : authority + 3);
    const auto queryStart = url.find('?');
    // A '/' found only after '?' belongs to the query, so the name is inserted before the query
    // instead.
    if (pathStart == std::string::npos || (queryStart != std::string::npos && pathStart > queryStart)) {
        const auto insertAt = queryStart == std::string::npos ? url.size() : queryStart;
        return url.substr(0, insertAt) + "/" + name + url.substr(insertAt);
    }
    const auto pathEnd = queryStart == std::string::npos ? url.size() : queryStart;
    return url.substr(0, pathStart + 1) + name + url.substr(pathEnd);
}

std::optional<std::string> url()
{
    const char* admin = adminUrl();
    if (!admin)
        return std::nullopt;
    auto& current = state();
    if (!current) {
        const std::string name = newName();
        // Created empty; reset() empties it again before each use.
        db::PostgresConnection(admin).execScript("CREATE DATABASE " + name);
        current = State{admin, name, withDatabaseName(admin, name)};
    }
    return current->url;
}

void reset()
{
    const auto databaseUrl = url();
    if (!databaseUrl)
        return;
    db::PostgresConnection connection(*databaseUrl);
    // CASCADE drops every table and other object in the schema, leaving an empty public schema.
    connection.execScript("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
}

std::optional<std::string> resetToSeed()
{
    const char* admin = adminUrl();
    if (!admin)
        return std::nullopt;
    const std::string seeded = seededTemplate(admin);
    auto& current = state();
    db::PostgresConnection connection(admin);
    // A database cannot be copied onto an existing one, so it is dropped and recreated; WITH
    // (FORCE) ends sessions still connected to it.
    if (current)
        connection.execScript("DROP DATABASE IF EXISTS " + current->name + " WITH (FORCE)");
    else
        current = State{admin, newName(), ""};
    // The name is kept across calls so that teardown finds it; the URL is set here because a new
    // State starts without one.
    current->url = withDatabaseName(admin, current->name);
    connection.execScript("CREATE DATABASE " + current->name + " TEMPLATE " + seeded);
    return current->url;
}

std::optional<std::string> seededDatabase()
{
    const char* admin = adminUrl();
    if (!admin)
        return std::nullopt;
    const std::string name = newName();
    db::PostgresConnection(admin).execScript("CREATE DATABASE " + name + " TEMPLATE " + seededTemplate(admin));
    // Recorded so that teardown drops it.
    others().push_back(name);
    return withDatabaseName(admin, name);
}

} // namespace postgres_test_database
