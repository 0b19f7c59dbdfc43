/*
 * Runs the server binary named by KOLAVIA_SERVER_BIN as a child whose standard output and error go
 * to two pipes owned by this object. The constructor builds argv and envp, forks and execs.
 * readLine hands out standard output line by line from the m_pending buffer, and
 * waitUntilListening uses it to learn the port. waitForExit caches the child's status in m_exit,
 * which the destructor checks before killing and reaping. remainingOutput and errorOutput read to
 * end of file, so they belong after the child has ended.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Blocks until every writer of the pipe has closed it; a read error ends the text early without
// any report.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// CTest names the binary under test in every test's environment, so no build path is compiled in.
std::string serverBinary()
{
    const char* path = std::getenv("KOLAVIA_SERVER_BIN");
    if (!path || !*path)
        throw std::runtime_error("KOLAVIA_SERVER_BIN does not name kolavia-server (run the tests through ctest)");
    return path;
}

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment, std::optional<rlimit> openFiles)
{
    const std::string binary = serverBinary();
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    // argv holds pointers into argumentTexts, which must stay untouched until execve; both arrays
    // are built before the fork so the child allocates nothing.
    std::vector<std::string> argumentTexts{binary};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The child gets the test's whole environment with `environment` laid over it: a name in both
    // takes the given value, and an entry without '=' becomes that name with an empty value.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        merged[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment)
        merged[name] = value;
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged)
        environmentTexts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& text : environmentTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    // Only async-signal-safe calls between fork and exec: the test process has other threads.
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // Descriptors of the test (its sockets) would count against the child's limit.
        close_range(3, ~0U, 0);
        // A failed setrlimit ends the child with 127, the same code as a failed execve, so
        // waitForExit cannot tell them apart.
        if (openFiles && setrlimit(RLIMIT_NOFILE, &*openFiles) != 0)
            _exit(127);
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent drops its write ends so that end of file reaches m_out and m_err once every
    // process holding them has closed them.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + binary);
}

ServerProcess::~ServerProcess()
{
    if (!m_exit) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    close(m_out);
    close(m_err);
}

std::optional<std::string> ServerProcess::readLine(std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        // The remaining time is measured against one deadline, so a line arriving in several
        // pieces does not restart the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd descriptor{m_out, POLLIN, 0};
        if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char buffer[1024];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

unsigned short ServerProcess::waitUntilListening()
{
    static const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)");
    const auto line = readLine();
    std::smatch match;
    if (!line || !std::regex_match(*line, match, listening))
        return 0;
    return static_cast<unsigned short>(std::stoi(match[1]));
}

void ServerProcess::signal(int number)
{
    kill(m_pid, number);
}

int ServerProcess::waitForExit(std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_exit) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // A child killed by SIGKILL (9) gives 137, by SIGTERM (15) 143; later calls return the
            // cached value without waiting again.
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return *m_exit;
}

std::string ServerProcess::remainingOutput()
{
    return m_pending + readAll(m_out);
}

std::string ServerProcess::errorOutput()
{
    return readAll(m_err);
}
