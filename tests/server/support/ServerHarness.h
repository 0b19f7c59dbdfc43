#pragma once

#include "HttpConnection.h"
#include "Server.h"
#include "core/Settings.h"
#include "db/Database.h"

#include <gtest/gtest.h>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class Backend { Sqlite, Postgres };

std::string backendName(const testing::TestParamInfo<Backend>& info);

// The real server, in this process, on a free loopback port with a database of its own: a fresh
// SQLite file, or the per-process PostgreSQL test database emptied first. New password hashes take
// libsodium's minimum cost: a test about hashing sets settings.password.hashCost back.
class ServerHarness
{
public:
    ServerHarness();
    ~ServerHarness();

    // False (with the reason) when the backend is not available here.
    bool prepare(Backend backend, std::string* whyNot);
    // The same, except that PostgreSQL starts as a first start with the shipped seed leaves it, copied from
    // a template instead of migrated and seeded again (with another seed file it starts empty as above).
    bool prepareSeeded(Backend backend, std::string* whyNot);
    // A database no other harness of this process resets, for a server that outlives one test: on
    // PostgreSQL a seeded copy of its own.
    bool prepareApart(Backend backend, std::string* whyNot);
    void start();
    void stop();
    // A second server process's stand-in: another server on the same database.
    std::unique_ptr<Server> startAnother() const;

    unsigned short port() const;
    Server& running() const { return *m_server; }
    const std::string& databaseUrl() const { return m_databaseUrl; }
    const std::filesystem::path& directory() const { return m_directory; }

    // Both ask for English texts (Accept-Language: en), the language the API tests' expectations are
    // written in; the server's default language is tested with connections of their own.
    HttpAnswer call(std::string_view method, std::string_view target,
                    std::optional<boost::json::value> body = std::nullopt, const std::string& token = {});
    HttpAnswer callRaw(std::string_view method, std::string_view target, std::string body,
                       const std::string& token = {});
    // A GET asking for `acceptLanguage`, or sending no Accept-Language at all (nullopt).
    HttpAnswer getIn(const std::optional<std::string>& acceptLanguage, std::string_view target,
                     const std::string& token = {});

    // Registers an account and returns the answer's object, failing the test unless it is a 201.
    boost::json::object registerUser(const std::string& email, const std::string& password = "secret1",
                                     const std::string& fullName = "Ada Lovelace",
                                     const boost::json::array& preferences = {});
    // The bearer token of a new account with these interests.
    std::string tokenOfNewUser(const std::string& email, const boost::json::array& preferences = {});

    // A direct connection to the server's database, to look at or age what it stored.
    std::unique_ptr<db::Database> openDatabase() const;

    Settings settings;
    // Adds the test's own routes to each server before it starts.
    std::function<void(Server&)> extraRoutes;

private:
    bool usePostgres(const std::optional<std::string>& url, std::string* whyNot);

    std::filesystem::path m_directory;
    std::string m_databaseUrl;
    std::unique_ptr<Server> m_server;
};

// Account tests run once per backend, on a database as the first start with the shipped seed leaves it.
class BackendTest : public testing::TestWithParam<Backend>, protected ServerHarness
{
protected:
    void SetUp() override;

    // Set by the constructor of a suite about migrating or seeding an empty database.
    bool startFromEmpty = false;
};

// Protocol tests do not depend on the storage: SQLite only.
class SqliteServerTest : public testing::Test, protected ServerHarness
{
protected:
    void SetUp() override;
};
