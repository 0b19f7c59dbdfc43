#pragma once

#include "Server.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A server under measurement: in this process, on a loopback port, with its own database holding
// either the seed catalogue or a generated one of the given size.
class BenchCatalogue
{
public:
    enum class Backend { Sqlite, Postgres };

    // Postgres needs KOLAVIA_TEST_PG_URL (an administrator's URL); a database is created and dropped.
    // generatedPlaces 0 keeps the seed catalogue.
    BenchCatalogue(Backend backend, std::size_t generatedPlaces, const std::function<void(Settings&)>& adjust = {});
    ~BenchCatalogue();
    BenchCatalogue(const BenchCatalogue&) = delete;
    BenchCatalogue& operator=(const BenchCatalogue&) = delete;

    unsigned short port() const;
    // Another server process's stand-in: a server on the same database, with a data folder of its own.
    std::unique_ptr<Server> startAnother(const std::string& name) const;

    static std::optional<std::string> postgresAdminUrl();
    // Every word the generated places' names, quartiers, tags and descriptions are made of.
    static std::vector<std::string> generatedWords();

private:
    std::filesystem::path m_directory;
    std::string m_postgresDatabase;
    Settings m_settings;
    std::unique_ptr<Server> m_server;
};
