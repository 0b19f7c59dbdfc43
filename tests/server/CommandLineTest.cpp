/*
 * Covers how server settings are resolved from command-line flags and environment variables, and
 * what happens when they are wrong. A local parse helper hands CommandLine::parse a fake
 * environment built from a map, so each test controls every variable it reads. The tests check the
 * defaults derived from HOME or XDG_DATA_HOME, flags overriding the environment, settings that
 * only a flag may change, help and version actions, and error messages that name the offending
 * flag or variable. Fixtures with a temporary folder check where SeedLocation looks for the
 * catalogue. They also start real server processes to check the exit status and the standard-error
 * output.
 */
#include "core/CommandLine.h"
#include "core/SeedLocation.h"
#include "support/ServerProcess.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// Answers each lookup from the map and returns nullptr for a variable that is absent. emplace
// leaves a caller-supplied HOME alone, so a test can override it. The returned pointers come from
// the local map, so they stay valid only for the duration of this call.
CommandLine parse(std::vector<std::string> arguments, std::map<std::string, std::string> variables = {})
{
    variables.emplace("HOME", "/home/ada");
    return CommandLine::parse(arguments, [&variables](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    });
}

} // namespace

TEST(CommandLineTest, DefaultsFollowTheXdgDataFolder)
{
    // With only HOME set, the data folder is HOME/.local/share/kolavia-server, and the database is
    // "sqlite:" followed by that folder and "kolavia.db".
    const Settings home = parse({}).settings;
    EXPECT_EQ(home.listenHost, "127.0.0.1");
    EXPECT_EQ(home.listenPort, 8000);
    EXPECT_EQ(home.dataDir, "/home/ada/.local/share/kolavia-server");
    EXPECT_EQ(home.database, "sqlite:/home/ada/.local/share/kolavia-server/kolavia.db");
    // The build links the catalogue beside every program that needs it, this test included.
    EXPECT_EQ(fs::path(home.seedFile).filename(), "destinations.json");
    EXPECT_TRUE(fs::is_regular_file(home.seedFile)) << home.seedFile;

    // XDG_DATA_HOME takes the place of HOME/.local/share, so "/data" gives "/data/kolavia-server".
    const Settings xdg = parse({}, {{"XDG_DATA_HOME", "/data"}}).settings;
    EXPECT_EQ(xdg.dataDir, "/data/kolavia-server");
    EXPECT_EQ(xdg.database, "sqlite:/data/kolavia-server/kolavia.db");

    // The default database follows --data-dir as well, not only the XDG location.
    EXPECT_EQ(parse({"--data-dir", "/srv/k"}).settings.database, "sqlite:/srv/k/kolavia.db");
}

TEST(CommandLineTest, FlagsWinOverTheEnvironment)
{
    // Every value here differs from both the defaults and the flags below, so each expectation
    // shows which source won.
    const std::map<std::string, std::string> environment{
        {"KOLAVIA_LISTEN", "0.0.0.0:9000"}, {"KOLAVIA_DB", "postgresql://k@db/kolavia"},
        {"KOLAVIA_DATA_DIR", "/env/data"},
        {"KOLAVIA_SEED", "/env/seed.json"}};

    const Settings fromEnvironment = parse({}, environment).settings;
    EXPECT_EQ(fromEnvironment.listenHost, "0.0.0.0");
    EXPECT_EQ(fromEnvironment.listenPort, 9000);
    EXPECT_EQ(fromEnvironment.database, "postgresql://k@db/kolavia");
    EXPECT_EQ(fromEnvironment.dataDir, "/env/data");
    EXPECT_EQ(fromEnvironment.seedFile, "/env/seed.json");

    // Mixes the "--flag value" and "--flag=value" forms. "[::1]:0" shows the brackets are stripped
    // from an IPv6 host and that port 0 is accepted.
    const Settings fromFlags = parse({"--listen", "[::1]:0", "--db=sqlite:/tmp/k.db", "--data-dir", "/flag/data",
                                      "--threads", "3",
                                      "--seed", "/flag/seed.json"},
                                     environment).settings;
    EXPECT_EQ(fromFlags.listenHost, "::1");
    EXPECT_EQ(fromFlags.listenPort, 0);
    EXPECT_EQ(fromFlags.database, "sqlite:/tmp/k.db");
    EXPECT_EQ(fromFlags.dataDir, "/flag/data");
    EXPECT_EQ(fromFlags.threads, 3);
    EXPECT_EQ(fromFlags.seedFile, "/flag/seed.json");
}

TEST(CommandLineTest, PerAddressLimitsAndTrustedProxiesComeFromFlagsOrTheEnvironment)
{
    const Settings defaults = parse({}).settings;
    EXPECT_EQ(defaults.auth.maxFailedLogins, 10);
    EXPECT_EQ(defaults.auth.maxRegistrations, 10);
    EXPECT_EQ(defaults.http.connectionsPerAddress, 256u);
    EXPECT_TRUE(defaults.trustedProxies.empty());

    const Settings fromEnvironment = parse({}, {{"KOLAVIA_MAX_FAILED_LOGINS", "50"},
                                                {"KOLAVIA_MAX_REGISTRATIONS", "1000"},
                                                {"KOLAVIA_MAX_CONNECTIONS_PER_ADDRESS", "4000"},
                                                {"KOLAVIA_TRUSTED_PROXY", "10.0.0.5, ::ffff:10.0.0.6"}})
                                         .settings;
    EXPECT_EQ(fromEnvironment.auth.maxFailedLogins, 50);
    EXPECT_EQ(fromEnvironment.auth.maxRegistrations, 1000);
    EXPECT_EQ(fromEnvironment.http.connectionsPerAddress, 4000u);
    EXPECT_EQ(fromEnvironment.trustedProxies, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));

    // The flag beats the environment value of 1000, and a single --trusted-proxy yields a
    // one-entry list.
    const Settings fromFlags = parse({"--max-registrations=3", "--trusted-proxy", "::1"},
                                     {{"KOLAVIA_MAX_REGISTRATIONS", "1000"}})
                                   .settings;
    EXPECT_EQ(fromFlags.auth.maxRegistrations, 3);
    EXPECT_EQ(fromFlags.trustedProxies, std::vector<std::string>{"::1"});
}

TEST(CommandLineTest, OnlyTheFlagLowersThePasswordHashCost)
{
    EXPECT_EQ(parse({}).settings.password.hashCost, PasswordHashCost::interactive);
    EXPECT_EQ(parse({"--password-hash-cost", "test"}).settings.password.hashCost, PasswordHashCost::test);
    EXPECT_EQ(parse({"--password-hash-cost=interactive"}).settings.password.hashCost, PasswordHashCost::interactive);
    // KOLAVIA_PASSWORD_HASH_COST is ignored, so only the flag can select the test cost.
    EXPECT_EQ(parse({}, {{"KOLAVIA_PASSWORD_HASH_COST", "test"}}).settings.password.hashCost,
              PasswordHashCost::interactive);
}

TEST(CommandLineTest, HelpAndVersionAreActions)
{
    EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::Version);
    // Any other valid flag leaves the action at Run.
    EXPECT_EQ(parse({"--threads", "2"}).action, CommandLine::Action::Run);
}

TEST(CommandLineTest, BadValuesNameTheirSource)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string mentions;
    };
    // Covers unknown flags, a missing value, a host without a port or a port without a host, a
    // port above 65535, an unsupported or empty database URL, zero or non-numeric counts,
    // malformed proxy lists and hash-cost names, where matching is case-sensitive since "TEST"
    // fails. It also covers bad environment values and a stray positional argument. Each entry
    // lists the text the error message must contain.
    const Case cases[] = {
        {{"--port", "80"}, {}, "--port"},
        {{"--listen"}, {}, "--listen"},
        {{"--listen", "localhost"}, {}, "--listen"},
        {{"--listen", "127.0.0.1:70000"}, {}, "--listen"},
        {{"--listen", ":80"}, {}, "--listen"},
        {{"--db", "mysql://x"}, {}, "--db"},
        {{"--db", "sqlite:"}, {}, "--db"},
        {{"--threads", "0"}, {}, "--threads"},
        {{"--threads", "two"}, {}, "--threads"},
        {{"--public-url", "https://api.kolavia.cm"}, {}, "--public-url"},
        {{"--seed", ""}, {}, "--seed"},
        {{"--max-failed-logins", "0"}, {}, "--max-failed-logins"},
        {{"--max-registrations", "-1"}, {}, "--max-registrations"},
        {{"--max-connections-per-address", "many"}, {}, "--max-connections-per-address"},
        {{"--trusted-proxy", "proxy.example"}, {}, "--trusted-proxy"},
        {{"--trusted-proxy", ","}, {}, "--trusted-proxy"},
        {{"--password-hash-cost", "cheap"}, {}, "--password-hash-cost"},
        {{"--password-hash-cost", "TEST"}, {}, "--password-hash-cost"},
        {{}, {{"KOLAVIA_TRUSTED_PROXY", "10.0.0.300"}}, "KOLAVIA_TRUSTED_PROXY"},
        {{}, {{"KOLAVIA_LISTEN", "nowhere"}}, "KOLAVIA_LISTEN"},
        {{"positional"}, {}, "positional"},
    };
    // A parse that returns counts as a failure. An exception other than CommandLine::Error is not
    // caught here, so gtest reports it as a failure of the whole test.
    for (const Case& c : cases) {
        try {
            parse(c.arguments, c.environment);
            ADD_FAILURE() << "accepted " << c.mentions;
        } catch (const CommandLine::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
}

class SeedLocationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place through data() and returns nullptr on
        // failure, so the path is only taken after the assert passes.
        std::string pattern = (fs::temp_directory_path() / "kolavia-seed-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates the parent folders first, then writes a minimal JSON array so the file exists with
    // content.
    void place(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[]";
    }

    // Removed with everything under it in TearDown.
    fs::path root;
};

TEST_F(SeedLocationTest, TheBuildTreeComesBeforeTheInstalledLayout)
{
    struct Case
    {
        bool besideTheProgram;
        bool installed;
        const char* expected;   // relative to root
    };
    // The copy beside the program, in bin/data, wins whenever it exists.
    const Case cases[] = {
        {true, false, "bin/data/destinations.json"},
        {false, true, "share/kolavia-server/destinations.json"},
        {true, true, "bin/data/destinations.json"},
        // Nothing found: the first place, so that the start error names where the catalogue belongs.
        {false, false, "bin/data/destinations.json"},
    };
    for (const Case& c : cases) {
        // The cases share one root, so both candidate trees are cleared before each case and only
        // that case's files exist.
        fs::remove_all(root / "bin");
        fs::remove_all(root / "share");
        fs::create_directories(root / "bin");
        if (c.besideTheProgram)
            place(root / "bin/data/destinations.json");
        if (c.installed)
            place(root / "share/kolavia-server/destinations.json");

        // The program path is root/bin/kolavia-server, so the candidates are its own data folder
        // and share/kolavia-server one level above bin. Streaming both flags identifies the
        // failing case.
        EXPECT_EQ(SeedLocation::find(root / "bin/kolavia-server"), root / c.expected)
            << c.besideTheProgram << c.installed;
    }
}

TEST_F(SeedLocationTest, AnEmptyDatabaseWithoutItsCatalogueStopsWithTheWayOut)
{
    const std::string missing = (root / "nowhere" / "destinations.json").string();
    // The seed path points into a folder that does not exist, and the database is fresh, so the
    // server cannot fill it.
    ServerProcess server({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (root / "kolavia.db").string(), "--data-dir",
                          (root / "data").string()},
                         {{"KOLAVIA_SEED", missing}});

    // Exit status 1 with nothing on standard output means the failure is reported before the
    // server listens. Standard error must name both the missing path and the flag that changes it.
    EXPECT_EQ(server.waitForExit(), 1);
    EXPECT_EQ(server.remainingOutput(), "");
    const std::string error = server.errorOutput();
    EXPECT_THAT(error, HasSubstr(missing));
    EXPECT_THAT(error, HasSubstr("--seed"));
}

// The same temporary folder, for servers started from the command line.
class ServerStartTest : public SeedLocationTest
{
};

// A server weakened for tests must say so where an operator looks; the shipped cost says nothing.
TEST_F(ServerStartTest, ALowerPasswordHashCostIsToldOnStandardErrorOnce)
{
    // Each run uses its own database file and starts, listens, then stops on SIGTERM. An exit
    // status of 0 shows the shutdown was orderly, so the standard-error output is complete.
    const std::string warning = "kolavia-server: new password hashes use the test cost";
    for (const bool lowered : {true, false}) {
        std::vector<std::string> arguments{"--listen", "127.0.0.1:0", "--db",
                                           "sqlite:" + (root / (lowered ? "test.db" : "shipped.db")).string(),
                                           "--data-dir", (root / "data").string()};
        if (lowered)
            arguments.insert(arguments.end(), {"--password-hash-cost", "test"});
        ServerProcess server(arguments);
        // A port of 0 would mean the server never listened; its standard error is streamed to show
        // why.
        ASSERT_NE(server.waitUntilListening(), 0) << server.errorOutput();
        server.signal(SIGTERM);
        ASSERT_EQ(server.waitForExit(), 0);

        const std::string error = server.errorOutput();
        const auto first = error.find(warning);
        if (lowered) {
            ASSERT_NE(first, std::string::npos) << error;
            // Searching again from just past the first match checks that the warning appears
            // exactly once.
            EXPECT_EQ(error.find(warning, first + 1), std::string::npos) << error;
        } else {
            EXPECT_EQ(first, std::string::npos) << error;
        }
    }
}
