#include "BenchCatalogue.h"
#include "HttpConnection.h"
#include "core/SearchText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>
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

// Distinct 5-letter fragments of the generated places' words, in a fixed order: each is asked once, so
// the answer cache never serves one and every search reaches the database.
std::vector<std::string> distinctFragments(std::size_t count)
{
    std::set<std::string> fragments;
    for (const std::string& word : BenchCatalogue::generatedWords()) {
        for (const std::string& folded : search_text::words(word)) {
            for (std::size_t start = 0; start + 5 <= folded.size(); ++start)
                fragments.insert(folded.substr(start, 5));
        }
    }
    std::vector<std::string> chosen(fragments.begin(), fragments.end());
    // Spread over the alphabet rather than the first ones in order.
    std::vector<std::string> spread;
    for (std::size_t i = 0; i < count && !chosen.empty(); ++i)
        spread.push_back(chosen[(i * 7919) % chosen.size()]);
    std::sort(spread.begin(), spread.end());
    spread.erase(std::unique(spread.begin(), spread.end()), spread.end());
    return spread;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

// One pass over the distinct fragments, one request each; p50 and p99 of their latencies in ms. Run before
// the searches that repeat one query, so that the catalogue has not changed since the index was loaded.
void distinctSearches(benchmark::State& state, BenchCatalogue::Backend backend, std::size_t places)
{
    const std::vector<std::string> fragments = distinctFragments(120);
    HttpConnection connection(catalogue(backend, places).port());
    // The first search after a catalogue change loads the search index: measured apart, once.
    const auto loading = std::chrono::steady_clock::now();
    if (connection.request("GET", "/destinations?q=zzzzzz").status != 200) {
        state.SkipWithError("the first search failed");
        return;
    }
    state.counters["first_search_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loading).count();
    std::vector<double> latencies;
    std::size_t bytes = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string target = "/destinations?q=" + fragments[next++ % fragments.size()];
        const auto start = std::chrono::steady_clock::now();
        const HttpAnswer answer = connection.request("GET", target);
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (answer.status != 200) {
            state.SkipWithError(("status " + std::to_string(answer.status)).c_str());
            break;
        }
        bytes += answer.body.size();
    }
    if (latencies.empty())
        return;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["answer_bytes"] = static_cast<double>(bytes) / static_cast<double>(latencies.size());
    state.counters["fragments"] = static_cast<double>(fragments.size());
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
        // Registered once, with as many iterations as fragments: a second pass would hit the cache.
        const std::string distinct = std::string(backendName) + "/generated_10000/distinct_fragments";
        benchmark::RegisterBenchmark(distinct.c_str(), distinctSearches, backend, std::size_t(10000))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(static_cast<benchmark::IterationCount>(distinctFragments(120).size()));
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
