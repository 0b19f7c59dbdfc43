#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// The kolavia-server binary as a child process, with its standard output and error captured.
class ServerProcess
{
public:
    // `openFiles` sets the child's soft and hard limits of open descriptors before it starts.
    ServerProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {},
                  std::optional<rlimit> openFiles = std::nullopt);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The next line of standard output, without its newline; nothing on end of output or time-out.
    std::optional<std::string> readLine(std::chrono::seconds timeout = std::chrono::seconds(30));

    // Waits for the "listening on http://HOST:PORT" line and returns the port (0 when it never came).
    unsigned short waitUntilListening();

    pid_t pid() const { return m_pid; }
    void signal(int number);
    // The exit code, or 128 + the signal that ended it; -1 when it did not end in time.
    int waitForExit(std::chrono::seconds timeout = std::chrono::seconds(30));

    std::string remainingOutput();   // what is left on standard output once the process ended
    std::string errorOutput();       // all of standard error once the process ended

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_pending;
    std::optional<int> m_exit;
};
