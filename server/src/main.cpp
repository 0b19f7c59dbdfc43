/*
 * Parses the command line and answers help or version at once. Otherwise it runs the server until
 * SIGINT or SIGTERM arrives, then stops it and waits for it to finish. Each failure prints a
 * message and sets the exit status.
 */
#include "Server.h"
#include "core/CommandLine.h"
#include "core/OpenFileLimit.h"
#include "db/SeedCatalogue.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>

namespace {

// The status for a bad command line, kept apart from EXIT_FAILURE for a server that could not run.
constexpr int exitUsage = 2;

sigset_t stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine;
    try {
        commandLine = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), std::getenv);
    } catch (const CommandLine::Error& error) {
        std::cerr << "kolavia-server: " << error.what() << "\n(see kolavia-server --help)" << std::endl;
        return exitUsage;
    }
    if (commandLine.action == CommandLine::Action::Help) {
        std::cout << CommandLine::usage();
        return EXIT_SUCCESS;
    }
    if (commandLine.action == CommandLine::Action::Version) {
        std::cout << "kolavia-server " KOLAVIA_SERVER_VERSION << std::endl;
        return EXIT_SUCCESS;
    }

    // Blocked before any thread starts, so that every thread inherits the mask and only sigwait sees them.
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const std::string limitProblem = raiseOpenFileLimit();
    // An empty text means the limit was raised; a failure is only reported, and the server still
    // starts.
    if (!limitProblem.empty())
        std::cerr << "kolavia-server: cannot raise the open file limit: " << limitProblem << std::endl;
    if (commandLine.settings.password.hashCost != PasswordHashCost::interactive)
        std::cerr << "kolavia-server: new password hashes use the test cost (--password-hash-cost test);"
                     " never serve real accounts this way" << std::endl;

    try {
        Server server(commandLine.settings);
        server.start();
        std::cout << "listening on " << server.url() << std::endl;

        int received = 0;
        // The main thread blocks here until a stop signal arrives; which signal came is not used.
        sigwait(&signals, &received);
        server.stop();
        server.wait();
    } catch (const SeedCatalogue::Error& error) {
        std::cerr << "kolavia-server: " << error.what() << "\n(name the catalogue with --seed FILE or KOLAVIA_SEED)"
                  << std::endl;
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "kolavia-server: " << error.what() << std::endl;
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
