#include "BenchCatalogue.h"
#include "HttpConnection.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Query
{
    const char* name;
    const char* target;
};

const Query queries[] = {
    {"word", "/destinations?q=musee"},
    {"prefix", "/destinations?q=yaound"},
    {"two_words", "/destinations?q=marche+mokolo"},
    {"fragment", "/destinations?q=usee"},
    {"short_word", "/destinations?q=na"},
    {"word_and_filters", "/destinations?q=restaurant&min_price=1000&max_price=20000"},
    {"category", "/destinations?category=restaurant"},
    {"price", "/destinations?min_price=1000&max_price=5000"},
    {"radius_2km", "/destinations?user_lat=3.8667&user_lng=11.5167&max_distance_km=2"},
    {"everything", "/destinations"},
};

// One server per catalogue, started on first use and kept for the whole run.
BenchCatalogue& catalogue(BenchCatalogue::Backend backend, std::size_t places)
{
    static std::map<std::pair<BenchCatalogue::Backend, std::size_t>, std::unique_ptr<BenchCatalogue>> servers;
    auto& server = servers[{backend, places}];
    if (!server)
        server = std::make_unique<BenchCatalogue>(backend, places);
    return *server;
}

// Each client thread keeps one connection alive, as the app does; items are answered searches.
void search(benchmark::State& state, BenchCatalogue::Backend backend, std::size_t places, const char* target)
{
    static std::mutex starting;
    unsigned short port = 0;
    {
        std::lock_guard lock(starting);
        port = catalogue(backend, places).port();
    }
    HttpConnection connection(port);
    std::size_t results = 0;
    for (auto _ : state) {
        const HttpAnswer answer = connection.request("GET", target);
        if (answer.status != 200) {
            state.SkipWithError(("status " + std::to_string(answer.status)).c_str());
            break;
        }
        benchmark::DoNotOptimize(answer.body.data());
        results = answer.body.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["answer_bytes"] = benchmark::Counter(static_cast<double>(results), benchmark::Counter::kAvgThreads);
}

void registerAll()
{
    struct Catalogue
    {
        const char* name;
        std::size_t places;
    };
    const Catalogue catalogues[] = {{"seed", 0}, {"generated_10000", 10000}};
    std::vector<std::pair<const char*, BenchCatalogue::Backend>> backends{{"sqlite", BenchCatalogue::Backend::Sqlite}};
    if (BenchCatalogue::postgresAdminUrl())
        backends.emplace_back("postgres", BenchCatalogue::Backend::Postgres);

    for (const auto& [backendName, backend] : backends) {
        for (const Catalogue& catalogue : catalogues) {
            for (const Query& query : queries) {
                const std::string name = std::string(backendName) + "/" + catalogue.name + "/" + query.name;
                benchmark::RegisterBenchmark(name.c_str(), search, backend, catalogue.places, query.target)
                    ->UseRealTime()
                    ->Unit(benchmark::kMicrosecond)
                    ->Threads(1)
                    ->Threads(4);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    std::cout << "Search over HTTP on loopback; time is latency per request, items_per_second the throughput.\n"
              << "PostgreSQL: " << (BenchCatalogue::postgresAdminUrl() ? "yes" : "no (set KOLAVIA_TEST_PG_URL)")
              << std::endl;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
