// How long a correct sign-in takes while 64 clients register accounts as fast as the server answers
// them. The registration limit per address is raised, as the flood comes from one loopback address;
// the hashing queues are left as the server ships them. Prints one line per figure, the figure last.

#include "HttpConnection.h"
#include "Server.h"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each of these threads opens a new connection for every registration, so the server also has to
// accept connections at the flood's pace.
constexpr int floodClients = 64;
constexpr int signInsMeasured = 20;
constexpr auto signInSpacing = std::chrono::milliseconds(250);
constexpr auto floodRampUp = std::chrono::seconds(2);
constexpr auto floodDeadline = std::chrono::seconds(60);   // the flood stops by itself at the latest then

// This sign-in only works for the account that main registers before any sign-in is timed.
const std::string signInBody = R"({"email":"bench@x.cm","password":"secret-bench"})";

std::string registrationBody(int client, int attempt)
{
    return boost::json::serialize(boost::json::object{
        {"full_name", "Flood"},
        {"email", "flood-" + std::to_string(client) + "-" + std::to_string(attempt) + "@x.cm"},
        {"password", "secret-flood"}});
}

// The timing includes opening the connection as well as the /login round trip. Any answer other
// than 200 throws, which ends the run rather than slipping a failed sign-in into the figures.
double signInMilliseconds(unsigned short port)
{
    const auto started = Clock::now();
    HttpConnection connection(port, std::chrono::seconds(60));
    const HttpAnswer answer = connection.request("POST", "/login", signInBody);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (answer.status != 200)
        throw std::runtime_error("sign-in answered " + std::to_string(answer.status) + ": " + answer.body);
    return elapsed;
}

struct Summary
{
    double median;
    double p95;
    double max;
};

// Expects at least one sample. The index is fraction times the count, capped at the last sample.
// With 20 samples the median is the 11th and p95 is index 19, the same as the max.
Summary summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()))];
    };
    return {at(0.5), at(0.95), samples.back()};
}

void print(const std::string& what, const Summary& summary)
{
    std::cout << what << ": median " << summary.median << " ms, p95 " << summary.p95 << " ms, max " << summary.max
              << " ms" << std::endl;
}

} // namespace

int main()
{
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kolavia-flood-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const std::filesystem::path folder = pattern;

    Settings settings;
    settings.listenHost = "127.0.0.1";
    // Port 0 lets the system choose a free port, which is read back from endpoint() after start().
    settings.listenPort = 0;
    settings.dataDir = (folder / "data").string();
    settings.database = "sqlite:" + (folder / "kolavia.db").string();
    settings.auth.maxRegistrations = 1'000'000;
    Server server(settings);
    server.start();
    const unsigned short port = server.endpoint().port();
    {
        HttpConnection connection(port);
        connection.request("POST", "/register",
                           R"({"full_name":"Bench","email":"bench@x.cm","password":"secret-bench"})");
    }

    // Five sign-ins before the flood give the unloaded baseline.
    std::vector<double> quiet;
    for (int i = 0; i < 5; ++i)
        quiet.push_back(signInMilliseconds(port));

    std::atomic<bool> flooding{true};
    std::mutex countsMutex;
    std::map<int, int> registrationStatuses;
    const auto deadline = Clock::now() + floodDeadline;
    std::vector<std::thread> flood;
    for (int client = 0; client < floodClients; ++client)
        flood.emplace_back([&, client] {
            std::map<int, int> seen;
            // Each loop stops when main clears the flag, or at the deadline if the sign-ins take
            // too long.
            for (int attempt = 0; flooding && Clock::now() < deadline; ++attempt) {
                HttpConnection connection(port, std::chrono::seconds(60));
                // Each answer is counted by its status, so refused registrations appear in the
                // tally instead of stopping the loop.
                ++seen[connection.request("POST", "/register", registrationBody(client, attempt)).status];
            }
            // Each thread merges its own tally once at the end, so the threads contend for the
            // lock only once, not on every request.
            std::lock_guard lock(countsMutex);
            for (const auto& [status, count] : seen)
                registrationStatuses[status] += count;
        });

    // The ramp-up lets all 64 loops get going before the first timed sign-in.
    std::this_thread::sleep_for(floodRampUp);
    std::vector<double> underFlood;
    for (int i = 0; i < signInsMeasured; ++i) {
        underFlood.push_back(signInMilliseconds(port));
        std::this_thread::sleep_for(signInSpacing);
    }
    // The flood threads are joined before the server stops, so none is in the middle of a request
    // when it shuts down.
    flooding = false;
    for (auto& thread : flood)
        thread.join();
    server.stop();
    server.wait();
    std::filesystem::remove_all(folder);

    std::cout << "registrations answered during the flood:";
    for (const auto& [status, count] : registrationStatuses)
        std::cout << ' ' << count << " x " << status;
    std::cout << std::endl;
    print("sign-in, no other load (5 sign-ins)", summarise(quiet));
    print("sign-in under " + std::to_string(floodClients) + " parallel registration loops ("
              + std::to_string(signInsMeasured) + " sign-ins)",
          summarise(underFlood));
    return 0;
}
