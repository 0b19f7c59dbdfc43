/*
 * Runs the real Server in this process for one test. The constructor makes a temporary folder and
 * loopback settings; a prepare method then chooses the database, either a SQLite file in that
 * folder or one of the PostgreSQL test databases. start() builds the server from settings, and
 * call(), callRaw() and getIn() open a fresh HttpConnection to port() for each request. The
 * destructor stops the server before removing the folder, and the two fixtures chain prepare and
 * start in SetUp.
 */
#include "ServerHarness.h"

#include "PostgresTestDatabase.h"

#include <boost/json/serialize.hpp>

#include <cstdlib>

// gtest appends this to each parameterised test's name, e.g. "/Sqlite".
std::string backendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

ServerHarness::ServerHarness()
{
    // mkdtemp rewrites the XXXXXX in place, hence the writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "kolavia-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_directory = pattern;
    settings.listenHost = "127.0.0.1";
    // Port 0 lets the system choose a free port; port() reads back the one bound.
    settings.listenPort = 0;
    settings.threads = 2;
    settings.dataDir = (m_directory / "data").string();
    settings.password.hashCost = PasswordHashCost::test;
}

ServerHarness::~ServerHarness()
{
    // The server is stopped first so that it no longer uses the data folder being removed.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

bool ServerHarness::prepare(Backend backend, std::string* whyNot)
{
    if (backend == Backend::Sqlite) {
        m_databaseUrl = "sqlite:" + (m_directory / "kolavia.db").string();
        settings.database = m_databaseUrl;
        return true;
    }
    const auto url = postgres_test_database::url();
    // Reset only when the URL exists; usePostgres reports the missing variable.
    if (url)
        postgres_test_database::reset();
    return usePostgres(url, whyNot);
}

bool ServerHarness::prepareSeeded(Backend backend, std::string* whyNot)
{
    // The template is built from the default seed file, so a test with another seed file falls
    // back to an empty database that its server seeds itself.
    if (backend == Backend::Sqlite || settings.seedFile != Settings{}.seedFile)
        return prepare(backend, whyNot);
    return usePostgres(postgres_test_database::resetToSeed(), whyNot);
}

bool ServerHarness::prepareApart(Backend backend, std::string* whyNot)
{
    // A SQLite file already belongs to this harness alone.
    if (backend == Backend::Sqlite)
        return prepare(backend, whyNot);
    return usePostgres(postgres_test_database::seededDatabase(), whyNot);
}

bool ServerHarness::usePostgres(const std::optional<std::string>& url, std::string* whyNot)
{
    // Callers pass a non-null whyNot for PostgreSQL.
    if (!url) {
        *whyNot = "KOLAVIA_TEST_PG_URL is not set";
        return false;
    }
    m_databaseUrl = *url;
    settings.database = m_databaseUrl;
    return true;
}

void ServerHarness::start()
{
    m_server = std::make_unique<Server>(settings);
    // Routes are added before start(), so they exist from the first request.
    if (extraRoutes)
        extraRoutes(*m_server);
    m_server->start();
}

std::unique_ptr<Server> ServerHarness::startAnother() const
{
    // Same settings, so the same database; with port 0 it listens on a port of its own.
    // extraRoutes is not applied.
    auto server = std::make_unique<Server>(settings);
    server->start();
    return server;
}

void ServerHarness::stop()
{
    // Stopping twice is allowed, since the destructor calls this again.
    if (!m_server)
        return;
    m_server->stop();
    m_server->wait();
    m_server.reset();
}

unsigned short ServerHarness::port() const
{
    // Requires a running server.
    return m_server->endpoint().port();
}

HttpAnswer ServerHarness::call(std::string_view method, std::string_view target,
                               std::optional<boost::json::value> body, const std::string& token)
{
    std::optional<std::string> text;
    if (body)
        text = boost::json::serialize(*body);
    HttpConnection::Headers headers{{"Accept-Language", "en"}};
    if (!token.empty())
        headers.emplace_back("Authorization", "Bearer " + token);
    // A new connection per call, closed when it goes out of scope.
    HttpConnection connection(port());
    return connection.request(method, target, text, headers);
}

HttpAnswer ServerHarness::callRaw(std::string_view method, std::string_view target, std::string body,
                                  const std::string& token)
{
    HttpConnection::Headers headers{{"Accept-Language", "en"}};
    if (!token.empty())
        headers.emplace_back("Authorization", "Bearer " + token);
    HttpConnection connection(port());
    return connection.request(method, target, std::move(body), headers);
}

HttpAnswer ServerHarness::getIn(const std::optional<std::string>& acceptLanguage, std::string_view target,
                               const std::string& token)
{
    HttpConnection::Headers headers;
    // With nullopt no header is sent, so the server's default language applies.
    if (acceptLanguage)
        headers.emplace_back("Accept-Language", *acceptLanguage);
    if (!token.empty())
        headers.emplace_back("Authorization", "Bearer " + token);
    HttpConnection connection(port());
    return connection.request("GET", target, std::nullopt, headers);
}

boost::json::object ServerHarness::registerUser(const std::string& email, const std::string& password,
                                                const std::string& fullName, const boost::json::array& preferences)
{
    const HttpAnswer answer = call("POST", "/register",
                                   boost::json::object{{"full_name", fullName},
                                                       {"email", email},
                                                       {"password", password},
                                                       {"preferences", preferences}});
    EXPECT_EQ(answer.status, 201) << answer.body;
    // EXPECT keeps the test running; the empty object makes tokenOfNewUser return "".
    if (answer.status != 201)
        return {};
    return answer.json().as_object();
}

std::string ServerHarness::tokenOfNewUser(const std::string& email, const boost::json::array& preferences)
{
    const boost::json::object answer = registerUser(email, "secret1", "Ada Lovelace", preferences);
    const auto* token = answer.if_contains("access_token");
    return token && token->is_string() ? std::string(token->as_string()) : std::string();
}

std::unique_ptr<db::Database> ServerHarness::openDatabase() const
{
    return db::Database::open(m_databaseUrl, 1, 5000);
}

void BackendTest::SetUp()
{
    std::string whyNot;
    // startFromEmpty picks the empty database over the seeded one.
    if (!(startFromEmpty ? prepare(GetParam(), &whyNot) : prepareSeeded(GetParam(), &whyNot)))
        GTEST_SKIP() << whyNot;
    start();
}

void SqliteServerTest::SetUp()
{
    std::string whyNot;
    // A fatal assertion: SQLite should always be available.
    ASSERT_TRUE(prepare(Backend::Sqlite, &whyNot)) << whyNot;
    start();
}
