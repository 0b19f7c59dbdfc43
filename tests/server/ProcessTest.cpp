#include "support/HttpConnection.h"
#include "support/ServerProcess.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

using testing::HasSubstr;

namespace {

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kolavia-process-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

constexpr auto registration = R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":[]})";
constexpr auto login = R"({"email":"ada@example.cm","password":"secret1"})";

} // namespace

class ProcessTest : public testing::Test
{
protected:
    std::vector<std::string> serverArguments(const std::string& listen = "127.0.0.1:0") const
    {
        return {"--listen", listen, "--db", "sqlite:" + (folder.path() / "kolavia.db").string(), "--data-dir",
                (folder.path() / "data").string(), "--threads", "2"};
    }

    TemporaryFolder folder;
};

TEST_F(ProcessTest, VersionAndHelp)
{
    ServerProcess version({"--version"});
    EXPECT_EQ(version.waitForExit(), 0);
    EXPECT_EQ(version.remainingOutput(), "kolavia-server 1.0.0\n");

    ServerProcess help({"--help"});
    EXPECT_EQ(help.waitForExit(), 0);
    const std::string text = help.remainingOutput();
    for (const char* flag : {"--listen", "--db", "--data-dir", "--public-url", "--seed", "--threads", "KOLAVIA_DB", "KOLAVIA_SEED"})
        EXPECT_THAT(text, HasSubstr(flag));
}

TEST_F(ProcessTest, ABadFlagExitsWithCode2AndSaysWhy)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--nope"}, {"--threads", "0"}, {"--listen", "127.0.0.1"}, {"--db"}}) {
        ServerProcess server(arguments);
        EXPECT_EQ(server.waitForExit(), 2) << arguments[0];
        EXPECT_EQ(server.remainingOutput(), "") << arguments[0];
        EXPECT_THAT(server.errorOutput(), HasSubstr(arguments[0]));
    }
}

TEST_F(ProcessTest, AnUnusableDatabaseIsAClearStartFailure)
{
    ServerProcess server({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (folder.path() / "missing" / "x.db").string(),
                          "--data-dir", (folder.path() / "data").string()});

    EXPECT_EQ(server.waitForExit(), 1);
    EXPECT_EQ(server.remainingOutput(), "");
    EXPECT_THAT(server.errorOutput(), HasSubstr("cannot open SQLite database"));
}

TEST_F(ProcessTest, StopsCleanlyOnSignalsAndRestartsOnTheSamePort)
{
    unsigned short port = 0;
    {
        ServerProcess server(serverArguments());
        port = server.waitUntilListening();
        ASSERT_NE(port, 0);
        HttpConnection connection(port);
        ASSERT_EQ(connection.request("POST", "/register", registration).status, 201);
        server.signal(SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0);
        EXPECT_EQ(server.remainingOutput(), "") << "one line on standard output, no more";
    }

    ServerProcess again(serverArguments("127.0.0.1:" + std::to_string(port)));
    ASSERT_EQ(again.waitUntilListening(), port) << again.errorOutput();
    HttpConnection connection(port);
    EXPECT_EQ(connection.request("POST", "/login", login).status, 200);
    again.signal(SIGINT);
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
        server.signal(SIGKILL);
        ASSERT_EQ(answer.status, 201);
        EXPECT_EQ(server.waitForExit(), 128 + SIGKILL);
    }

    ServerProcess restarted(serverArguments());
    const unsigned short port = restarted.waitUntilListening();
    ASSERT_NE(port, 0);
    HttpConnection connection(port);
    EXPECT_EQ(connection.request("POST", "/login", login).status, 200);
}

TEST_F(ProcessTest, TheDefaultDatabaseLivesInTheXdgDataFolder)
{
    ServerProcess server({"--threads", "1"},
                         {{"XDG_DATA_HOME", folder.path().string()}, {"KOLAVIA_LISTEN", "127.0.0.1:0"},
                          {"KOLAVIA_DB", ""}, {"KOLAVIA_DATA_DIR", ""}});
    ASSERT_NE(server.waitUntilListening(), 0) << server.errorOutput();

    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kolavia-server" / "kolavia.db"));
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
}
