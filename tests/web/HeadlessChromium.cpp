/*
 * Finds a chromium binary and runs it headless once per page, each run with a fresh profile
 * folder, returning the DOM it prints. open turns a Reader and an optional screenshot path into
 * switches; run forks the browser in its own process group, collects its standard output until end
 * of file or a 90-second deadline, and kills the whole group on timeout.
 */
#include "HeadlessChromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A page load takes a few seconds; a loaded machine may take several times that to start the browser.
constexpr auto runTimeout = std::chrono::seconds(90);
// Virtual time runs only while nothing is loading: the page's request to the server is waited for.
constexpr auto virtualTimeBudget = "--virtual-time-budget=5000";

bool isExecutable(const fs::path& path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0 && fs::is_regular_file(path);
}

} // namespace

std::optional<fs::path> HeadlessChromium::find()
{
    // A KOLAVIA_CHROMIUM that names no executable file gives nothing at once, without falling back
    // to the PATH.
    if (const char* named = std::getenv("KOLAVIA_CHROMIUM"); named && *named)
        return isExecutable(named) ? std::optional<fs::path>(named) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    // Folders are tried in PATH order; the last has no colon after it, which ends the loop after
    // its check.
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const fs::path candidate = fs::path(folders.substr(0, colon)) / "chromium";
        if (isExecutable(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            break;
        folders.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

HeadlessChromium::HeadlessChromium(fs::path binary, fs::path workFolder)
    : m_binary(std::move(binary))
    , m_workFolder(std::move(workFolder))
{
}

// m_runs is mutable so this const method can number the profiles: the first run uses profile-1
// under the work folder, the next profile-2, so no two runs of one object share a profile.
std::string HeadlessChromium::open(const std::string& url, const Reader& reader,
                                   const std::optional<fs::path>& screenshot) const
{
    // Running as root needs --no-sandbox; the rest keeps the run quiet, offline and without a GPU.
    std::vector<std::string> command{
        m_binary.string(), "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-extensions",
        "--hide-scrollbars", "--user-data-dir=" + (m_workFolder / ("profile-" + std::to_string(++m_runs))).string(),
        "--accept-lang=" + reader.acceptLanguage, virtualTimeBudget,
        "--window-size=" + std::to_string(reader.width) + "," + std::to_string(reader.height), "--dump-dom"};
    if (reader.dark)
        command.emplace_back("--force-dark-mode");
    if (screenshot) {
        std::error_code ec;
        // An old screenshot is removed first, errors ignored, so a file present afterwards was
        // written by this run.
        fs::remove(*screenshot, ec);
        command.push_back("--screenshot=" + screenshot->string());
    }
    command.push_back(url);
    return run(std::move(command));
}

std::string HeadlessChromium::run(std::vector<std::string> command) const
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Its standard error is D-Bus complaints only.
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        // A group of its own, so that its helper processes end with it on a time-out.
        setpgid(0, 0);
        dup2(out[1], STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // execv does not search the PATH, so argv[0] must be a path to the binary, as find
        // returns.
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(devNull);
    if (pid < 0) {
        close(out[0]);
        throw std::runtime_error("fork failed");
    }

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + runTimeout;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[8192];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        // End of file means the browser and every process holding its output have closed it.
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (timedOut)
        kill(-pid, SIGKILL);
    int status = 0;
    // The child is reaped on both paths; its exit status is not looked at, so a browser that fails
    // but ends in time returns whatever it printed.
    waitpid(pid, &status, 0);
    if (timedOut)
        throw std::runtime_error("chromium did not finish within " + std::to_string(runTimeout.count()) + " s");
    return output;
}
