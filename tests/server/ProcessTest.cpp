/*
 * Runs the server binary as a child process through ServerProcess and checks it from outside: the
 * command line, exit codes, what reaches standard output and error, signal handling, durability
 * across a kill, the default database location and behaviour under a small open-file limit. Each
 * ProcessTest gets a fresh temporary folder for the database and data directory. Restarts within
 * one test therefore see the same state, while separate tests never share it. The helpers
 * exitCode, outputOf and errorsOf all wait for the child to end first. DescriptorShortageTest
 * holds its server in an optional so each test can choose its connection cap before starting it.
 */
#include "support/HttpConnection.h"
#include "support/ServerProcess.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

using testing::HasSubstr;

namespace {

// Creates a unique directory under the system temporary directory on construction and deletes it
// with everything inside on destruction, so one fixture instance owns one folder for its lifetime.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kolavia-process-test-XXXXXX").string();
        // mkdtemp rewrites the trailing six X characters in place, so the string must be writable
        // and afterwards holds the created directory's name; a failure throws, so no test runs
        // without its folder.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Standard output and error end only when the process does: a server still running when a check failed
// is killed before its output is read, so that the failure is reported at once instead of at CTest's time-out.
int exitCode(ServerProcess& server)
{
    // A result of -1 means the child was still running after 20 seconds. It is then killed and
    // reaped, but -1 is still returned, so the caller's check on the exit code fails.
    const int code = server.waitForExit(std::chrono::seconds(20));
    if (code == -1) {
        server.signal(SIGKILL);
        // Waiting again after SIGKILL reaps the child, so its streams end and can be read in full.
        server.waitForExit();
    }
    return code;
}

std::string errorsOf(ServerProcess& server)
{
    // The exit code is not used here; the call only makes sure the child has ended before its
    // error stream is read.
    exitCode(server);
    return server.errorOutput();
}

std::string outputOf(ServerProcess& server)
{
    exitCode(server);
    return server.remainingOutput();
}

// Registration and login carry the same email and password, so a login answered with 200 after a
// restart proves the registration was stored.
constexpr auto registration = R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":[]})";
constexpr auto login = R"({"email":"ada@example.cm","password":"secret1"})";

} // namespace

class ProcessTest : public testing::Test
{
protected:
    // Places the database file and data directory inside this test's folder. Port 0 lets the
    // system pick a free port, which waitUntilListening reports. An explicit address lets a
    // restart ask for the port a previous process used.
    std::vector<std::string> serverArguments(const std::string& listen = "127.0.0.1:0") const
    {
        return {"--listen", listen, "--db", "sqlite:" + (folder.path() / "kolavia.db").string(), "--data-dir",
                (folder.path() / "data").string(), "--threads", "2"};
    }

    // As a fixture member, the folder is built before the test body and destroyed after it, so it
    // outlives every server process created in the body.
    TemporaryFolder folder;
};

TEST_F(ProcessTest, VersionAndHelp)
{
    ServerProcess version({"--version"});
    EXPECT_EQ(exitCode(version), 0);
    EXPECT_EQ(outputOf(version), "kolavia-server 1.0.0\n");

    ServerProcess help({"--help"});
    EXPECT_EQ(exitCode(help), 0);
    const std::string text = outputOf(help);
    // The help text must name every command-line flag and both environment variables listed here.
    for (const char* flag : {"--listen", "--db", "--data-dir", "--seed", "--threads", "KOLAVIA_DB", "KOLAVIA_SEED"})
        EXPECT_THAT(text, HasSubstr(flag));
}

TEST_F(ProcessTest, ABadFlagExitsWithCode2AndSaysWhy)
{
    // The cases are an unknown flag, a thread count of zero, an address without a port and a flag
    // missing its value. Each must exit with code 2, leave standard output empty and name its
    // first argument on standard error.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--nope"}, {"--threads", "0"}, {"--listen", "127.0.0.1"}, {"--db"}}) {
        ServerProcess server(arguments);
        EXPECT_EQ(exitCode(server), 2) << arguments[0];
        EXPECT_EQ(outputOf(server), "") << arguments[0];
        EXPECT_THAT(errorsOf(server), HasSubstr(arguments[0]));
    }
}

TEST_F(ProcessTest, AnUnusableDatabaseIsAClearStartFailure)
{
    // The folder 'missing' is never created, so SQLite cannot create the file there and start-up
    // must fail with exit code 1 and a readable message.
    ServerProcess server({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (folder.path() / "missing" / "x.db").string(),
                          "--data-dir", (folder.path() / "data").string()});

    EXPECT_EQ(exitCode(server), 1);
    EXPECT_EQ(outputOf(server), "");
    EXPECT_THAT(errorsOf(server), HasSubstr("cannot open SQLite database"));
}

TEST_F(ProcessTest, StopsCleanlyOnSignalsAndRestartsOnTheSamePort)
{
    // Declared outside the inner scope so the second server can be asked to listen on the port the
    // first one was given.
    unsigned short port = 0;
    {
        ServerProcess server(serverArguments());
        port = server.waitUntilListening();
        ASSERT_NE(port, 0);
        HttpConnection connection(port);
        // The registration before the stop gives the restarted server an account to find.
        ASSERT_EQ(connection.request("POST", "/register", registration).status, 201);
        server.signal(SIGTERM);
        EXPECT_EQ(exitCode(server), 0);
        // Only what is left after waitUntilListening returned is compared here, and after a clean
        // stop it must be empty.
        EXPECT_EQ(outputOf(server), "") << "one line on standard output, no more";
    }

    // Binding the same port right after the first process ended checks that the port can be bound
    // again at once.
    ServerProcess again(serverArguments("127.0.0.1:" + std::to_string(port)));
    ASSERT_EQ(again.waitUntilListening(), port) << errorsOf(again);
    HttpConnection connection(port);
    EXPECT_EQ(connection.request("POST", "/login", login).status, 200);
    again.signal(SIGINT);
    // SIGINT must end the server as cleanly as SIGTERM did, with exit code 0.
    EXPECT_EQ(again.waitForExit(), 0);
}

TEST_F(ProcessTest, ARegistrationAnsweredIsKeptThroughAKill)
{
    {
        ServerProcess server(serverArguments());
        const unsigned short port = server.waitUntilListening();
        ASSERT_NE(port, 0);
        HttpConnection connection(port);
        const HttpAnswer answer = connection.request("POST", "/register", registration);
        // The kill comes right after the answer, with no clean shutdown, so a registration
        // acknowledged with 201 must already be durable. The status is asserted only after the
        // kill, so the process is killed on either outcome.
        server.signal(SIGKILL);
        ASSERT_EQ(answer.status, 201);
        // A child ended by a signal is expected to report 128 plus the signal number, here 128 + 9
        // = 137.
        EXPECT_EQ(server.waitForExit(), 128 + SIGKILL);
    }

    // A new process on a fresh port but the same database file must still accept the login.
    ServerProcess restarted(serverArguments());
    const unsigned short port = restarted.waitUntilListening();
    ASSERT_NE(port, 0);
    HttpConnection connection(port);
    EXPECT_EQ(connection.request("POST", "/login", login).status, 200);
}

TEST_F(ProcessTest, TheDefaultDatabaseLivesInTheXdgDataFolder)
{
    // Empty KOLAVIA_DB and KOLAVIA_DATA_DIR values, with no --db on the command line, leave the
    // database location to its default. XDG_DATA_HOME points that default into the test folder,
    // where the file is then looked for.
    ServerProcess server({"--threads", "1"},
                         {{"XDG_DATA_HOME", folder.path().string()}, {"KOLAVIA_LISTEN", "127.0.0.1:0"},
                          {"KOLAVIA_DB", ""}, {"KOLAVIA_DATA_DIR", ""}});
    ASSERT_NE(server.waitUntilListening(), 0) << errorsOf(server);

    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kolavia-server" / "kolavia.db"));
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
}

namespace {

// Builds the soft and hard open-file limits the child process is started with.
rlimit openFiles(rlim_t soft, rlim_t hard)
{
    return rlimit{soft, hard};
}

// The "Max open files" line of /proc/PID/limits: soft and hard.
std::string openFileLimitsOf(pid_t pid)
{
    // Returns the two values after the label, for example "2048 2048", or an empty string if the
    // file cannot be read or has no such line.
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.starts_with("Max open files")) {
            // Skipping the label leaves soft and hard as the first two whitespace-separated
            // fields; the unit column after them is not read.
            std::istringstream fields(line.substr(std::string_view("Max open files").size()));
            std::string soft;
            std::string hard;
            fields >> soft >> hard;
            return soft + " " + hard;
        }
    }
    return {};
}

} // namespace

TEST_F(ProcessTest, RaisesItsOpenFileLimitToTheHardLimitAtStart)
{
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
    // The hard limit is capped at 2048 so the expected figure stays bounded: an own hard limit of
    // 1048576 gives 2048, one of 1024 stays 1024. It must exceed the soft limit of 256 for a raise
    // to be visible.
    const rlim_t hard = std::min<rlim_t>(own.rlim_max, 2048);
    ASSERT_GT(hard, 256u);
    ServerProcess server(serverArguments(), {}, openFiles(256, hard));
    ASSERT_NE(server.waitUntilListening(), 0) << errorsOf(server);

    // Soft and hard must both read as the hard limit, so the server raised its soft limit all the
    // way up.
    EXPECT_EQ(openFileLimitsOf(server.pid()), std::to_string(hard) + " " + std::to_string(hard));
}

// The child cannot raise a hard limit of 128: its connections and files must share those.
class DescriptorShortageTest : public ProcessTest
{
protected:
    // Used as both the soft and the hard limit, so the process cannot raise it.
    static constexpr rlim_t descriptors = 128;

    // Starts the server with the given per-address connection cap under the 128-descriptor limit
    // and returns the port it reports, 0 meaning it never listened.
    unsigned short start(const std::string& connectionsPerAddress)
    {
        // emplace constructs the process in place inside the optional, after the fixture already
        // exists.
        server.emplace(
            [&] {
                auto arguments = serverArguments();
                arguments.insert(arguments.end(), {"--max-connections-per-address", connectionsPerAddress});
                return arguments;
            }(),
            std::map<std::string, std::string>{}, openFiles(descriptors, descriptors));
        return server->waitUntilListening();
    }

    std::optional<ServerProcess> server;
};

TEST_F(DescriptorShortageTest, ConnectionsBeyondThePerAddressCapGet503AndClose)
{
    const unsigned short port = start("20");
    ASSERT_NE(port, 0) << errorsOf(*server);
    std::vector<std::unique_ptr<HttpConnection>> open;
    // Fills the cap of 20 with open connections, each proven to be served by one request.
    for (int i = 0; i < 20; ++i) {
        open.push_back(std::make_unique<HttpConnection>(port, std::chrono::seconds(5)));
        ASSERT_EQ(open.back()->request("GET", "/health").status, 200) << i;
    }

    for (int i = 0; i < 5; ++i) {
        // Each further connection from the same loopback address must get a 503 without sending a
        // request and then be closed by the server; this is checked five times.
        HttpConnection refused(port, std::chrono::seconds(5));
        const HttpAnswer answer = refused.readAnswer();
        EXPECT_EQ(answer.status, 503);
        EXPECT_EQ(answer.detail(), "Trop de connexions ouvertes depuis cette adresse");
        EXPECT_TRUE(refused.closedByServer());
    }
    // Refusing the extra connections must not disturb connections already admitted.
    EXPECT_EQ(open.back()->request("GET", "/destinations/marche-mokolo").status, 200);
}

// Loopback is one address: the cap is raised above what the descriptors allow, so that they run out first.
TEST_F(DescriptorShortageTest, OpenConnectionsStillAnswerWhenDescriptorsRunOut)
{
    // A cap of 1000 is far above the 128 descriptors, so the descriptor limit is what runs out
    // here.
    const unsigned short port = start("1000");
    ASSERT_NE(port, 0) << errorsOf(*server);
    HttpConnection witness(port, std::chrono::seconds(5));
    // Each kind of answer is given once while descriptors are plenty: a sanitized build checks a type
    // it meets for the first time through a pipe, which it could not open later.
    const std::vector<std::string> places = {"/health", "/destinations/marche-mokolo", "/destinations?q=mokolo"};
    // The witness connection is opened first, so it already holds its descriptor when the shortage
    // begins.
    for (const std::string& target : places)
        ASSERT_EQ(witness.request("GET", target).status, 200) << target;
    // One media file that exists and one that does not: under the shortage, the existing file must
    // not be reported like the missing one's 404.
    ASSERT_EQ(witness.request("GET", "/media/seed/museum.svg").status, 200);
    ASSERT_EQ(witness.request("GET", "/media/seed/missing.svg").status, 404);

    // More idle connections than the server has descriptors: the rest wait in the listen queue.
    std::vector<std::unique_ptr<HttpConnection>> idle;
    // 128 + 20 = 148 connections are more than all descriptors the server can hold.
    for (rlim_t i = 0; i < descriptors + 20; ++i)
        idle.push_back(std::make_unique<HttpConnection>(port, std::chrono::seconds(5)));
    HttpAnswer media;
    // Polls up to 100 times with 20 ms pauses, about two seconds, until the media request stops
    // returning 200; the last answer is kept for the checks below.
    for (int attempt = 0; attempt < 100; ++attempt) {
        media = witness.request("GET", "/media/seed/museum.svg");
        if (media.status != 200)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    EXPECT_EQ(media.status, 503) << "media must not look missing for want of descriptors";
    EXPECT_EQ(media.detail(), "Le serveur a trop de fichiers ouverts. Réessayez dans un instant.");
    // Answers that open no new file must still succeed on the witness connection while descriptors
    // are exhausted.
    for (const std::string& target : places) {
        const HttpAnswer answer = witness.request("GET", target);
        EXPECT_EQ(answer.status, 200) << target << ": " << answer.body;
    }
}
