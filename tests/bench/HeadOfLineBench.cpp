// How long /health waits while 4 clients run searches that miss the answer cache over 10 000 generated
// places: a slow query run on an I/O thread holds up every other connection of that thread. Prints one
// line per figure, the figure last (SQLite, and PostgreSQL when KOLAVIA_TEST_PG_URL is set).

#include "BenchCatalogue.h"
#include "HttpConnection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int searchClients = 4;
constexpr int healthSamples = 400;
constexpr auto healthSpacing = std::chrono::milliseconds(10);
constexpr std::array<std::string_view, 8> fragments{"cuisi", "ambia", "music", "quart", "colli", "accue", "poiss", "capit"};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

void measure(BenchCatalogue::Backend backend, const char* name)
{
    BenchCatalogue catalogue(backend, 10'000);
    std::atomic<bool> running{true};
    std::atomic<long> searches{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < searchClients; ++client) {
        clients.emplace_back([&, client] {
            HttpConnection connection(catalogue.port(), std::chrono::seconds(60));
            // Every query differs (fragment and price floor), so none is served from the answer cache.
            for (long i = client; running; i += searchClients) {
                const std::string target = "/destinations?q=" + std::string(fragments[i % fragments.size()])
                                         + "&min_price=" + std::to_string(i % 997);
                connection.request("GET", target);
                ++searches;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long searchesBefore = searches;
    const auto sampling = Clock::now();
    std::vector<double> waits;
    HttpConnection health(catalogue.port());
    for (int sample = 0; sample < healthSamples; ++sample) {
        const auto started = Clock::now();
        health.request("GET", "/health");
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        std::this_thread::sleep_for(healthSpacing);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - sampling).count();
    const double searchRate = static_cast<double>(searches - searchesBefore) / seconds;
    running = false;
    for (std::thread& client : clients)
        client.join();
    std::cout << name << " /health p50 ms while searching: " << percentile(waits, 0.5) << "\n"
              << name << " /health p99 ms while searching: " << percentile(waits, 0.99) << "\n"
              << name << " /health max ms while searching: " << percentile(waits, 1.0) << "\n"
              << name << " searches answered per second meanwhile: " << searchRate << std::endl;
}

} // namespace

int main()
{
    measure(BenchCatalogue::Backend::Sqlite, "sqlite");
    if (BenchCatalogue::postgresAdminUrl())
        measure(BenchCatalogue::Backend::Postgres, "postgres");
}
