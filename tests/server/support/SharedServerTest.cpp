/*
 * Keeps one started ServerHarness per backend in a function-local map for the whole test process:
 * the first test of a backend starts it, later tests reuse it, and TearDownTestSuite destroys them
 * all.
 */
#include "SharedServerTest.h"

#include <map>

namespace {

// Every test of a suite registers from the same loopback address.
constexpr int registrationsPerSuite = 100000;

std::map<Backend, std::unique_ptr<ServerHarness>>& servers()
{
    static std::map<Backend, std::unique_ptr<ServerHarness>> running;
    return running;
}

} // namespace

void SharedServerTest::TearDownTestSuite()
{
    servers().clear();
}

void SharedServerTest::SetUp()
{
    // operator[] leaves an empty slot when the harness cannot be prepared, so the next test of
    // that backend tries again and skips again.
    auto& running = servers()[GetParam()];
    if (running)
        return;
    auto harness = std::make_unique<ServerHarness>();
    harness->settings.auth.maxRegistrations = registrationsPerSuite;
    std::string whyNot;
    if (!harness->prepareApart(GetParam(), &whyNot))
        GTEST_SKIP() << whyNot;
    harness->start();
    running = std::move(harness);
}

ServerHarness& SharedServerTest::server() const
{
    return *servers().at(GetParam());
}

HttpAnswer SharedServerTest::call(std::string_view method, std::string_view target,
                                  std::optional<boost::json::value> body, const std::string& token) const
{
    return server().call(method, target, std::move(body), token);
}

std::string SharedServerTest::tokenOfNewUser(const std::string& email, const boost::json::array& preferences) const
{
    static int accounts = 0;
    const auto at = email.find('@');
    const std::string unique = email.substr(0, at) + "." + std::to_string(++accounts)
                             + (at == std::string::npos ? "" : email.substr(at));
    return server().tokenOfNewUser(unique, preferences);
}

std::unique_ptr<db::Database> SharedServerTest::openDatabase() const
{
    return server().openDatabase();
}
