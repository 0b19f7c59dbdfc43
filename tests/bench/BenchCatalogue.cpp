/*
 * Sets up a catalogue server for benchmarks. The constructor makes a temporary folder and points
 * Settings at an SQLite file there, or at a new PostgreSQL database created through
 * KOLAVIA_TEST_PG_URL. It can fill the database with generated places, then starts a Server. The
 * destructor stops and waits for that server before dropping the PostgreSQL database and deleting
 * the folder. startAnother runs a second Server on the same database with its own data folder.
 */
#include "BenchCatalogue.h"

#include "core/Keys.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "db/Migrations.h"
#include "db/PostgresConnection.h"

#include <array>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace {

constexpr std::array<std::string_view, 12> kinds{
    "Marché", "Restaurant", "Hôtel", "Musée", "Café", "Bar", "Pharmacie", "Boulangerie", "Snack", "Galerie",
    "Jardin", "Librairie"};

constexpr std::array<std::string_view, 16> quartiers{
    "Bastos", "Mokolo", "Essos", "Mvog-Mbi", "Nlongkak", "Tsinga", "Etoudi", "Biyem-Assi", "Mendong", "Melen",
    "Ngoa-Ekellé", "Mvan", "Odza", "Ekounou", "Omnisport", "Centre-ville"};

constexpr std::array<std::string_view, 16> tags{
    "gastronomie", "culture", "nature", "histoire", "art", "shopping", "nuit", "famille", "détente", "romantique",
    "photo", "sport", "faune", "randonnée", "luxe", "événements"};

constexpr std::array<std::string_view, 24> vocabulary{
    "un", "lieu", "animé", "de", "la", "capitale", "où", "l'on", "trouve", "cuisine", "camerounaise", "ndolé",
    "poisson", "braisé", "ambiance", "musique", "quartier", "vue", "sur", "les", "collines", "accueil",
    "chaleureux", "Yaoundé"};

// Picks uniformly over the whole array; both bounds of the distribution are inclusive, hence N −
// 1.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& words, std::mt19937& random)
{
    return words[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Every field is drawn in a fixed order from one engine, so a given seed yields the same records.
// Index 7 gives id "generated-7", a name such as "Café Essos 7", 25 vocabulary words and 3 tags,
// where repeats are possible.
DestinationRecord generatedPlace(std::size_t index, std::mt19937& random)
{
    DestinationRecord place;
    place.id = "generated-" + std::to_string(index);
    place.quartier = std::string(pick(quartiers, random));
    place.name = std::string(pick(kinds, random)) + " " + place.quartier + " " + std::to_string(index);
    place.category = std::string(pick(keys::categories, random));
    for (int word = 0; word < 25; ++word)
        place.description += (word ? " " : "") + std::string(pick(vocabulary, random));
    for (int tag = 0; tag < 3; ++tag)
        place.tags.emplace_back(pick(tags, random));
    place.image = "/media/seed/" + place.category + ".svg";
    // Prices are whole thousands from 0 to 60 000; popularity runs from 0 to 100 inclusive.
    place.avgPriceFcfa = std::uniform_int_distribution<std::int64_t>(0, 60)(random) * 1000;
    place.bestTime = "En journée";
    place.popularity = std::uniform_int_distribution<std::int64_t>(0, 100)(random);
    // Coordinates are drawn inside a fixed latitude and longitude box.
    place.lat = std::uniform_real_distribution<double>(3.75, 3.98)(random);
    place.lng = std::uniform_real_distribution<double>(11.40, 11.62)(random);
    return place;
}

void fill(const std::string& databaseUrl, std::size_t count)
{
    const auto database = db::Database::open(databaseUrl, 1, 5000);
    // Tables are created before anything is inserted.
    db::migrate(*database);
    // With a fixed seed, every fill with the same count generates the same catalogue.
    std::mt19937 random(42);
    // All inserts go in one transaction.
    database->transaction([&](db::Connection& connection) {
        DestinationStore store(connection);
        for (std::size_t i = 0; i < count; ++i)
            store.insert(generatedPlace(i, random), 0);
    });
}

std::string withDatabase(const std::string& url, const std::string& name)
{
    const auto slash = url.find('/', url.find("://") + 3);
    const auto query = url.find('?');
    const std::string base = slash == std::string::npos ? url.substr(0, query) : url.substr(0, slash);
    return base + "/" + name + (query == std::string::npos ? "" : url.substr(query));
}

} // namespace

std::optional<std::string> BenchCatalogue::postgresAdminUrl()
{
    const char* url = std::getenv("KOLAVIA_TEST_PG_URL");
    // An empty value counts as unset.
    return url && *url ? std::optional<std::string>(url) : std::nullopt;
}

BenchCatalogue::BenchCatalogue(Backend backend, std::size_t generatedPlaces, const std::function<void(Settings&)>& adjust)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kolavia-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so pattern then names the created
    // folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_directory = pattern;

    Settings settings;
    // Port 0 lets the system choose a free port; port() reads back the one in use.
    settings.listenPort = 0;
    settings.threads = 2;
    settings.dataDir = (m_directory / "data").string();
    if (backend == Backend::Sqlite) {
        settings.database = "sqlite:" + (m_directory / "kolavia.db").string();
    } else {
        // Named by this process only, never from outside input.
        m_postgresDatabase = "kolavia_bench_" + std::to_string(getpid()) + "_" + random_text::hex(4);
        // The PostgreSQL branch needs postgresAdminUrl() to be set, since it is dereferenced here
        // without a check.
        db::PostgresConnection(*postgresAdminUrl()).execScript("CREATE DATABASE " + m_postgresDatabase);
        settings.database = withDatabase(*postgresAdminUrl(), m_postgresDatabase);
    }
    // Filling uses the settings as they are before adjust runs.
    if (generatedPlaces > 0)
        fill(settings.database, generatedPlaces);
    if (adjust)
        adjust(settings);
    // Kept so that startAnother can copy them.
    m_settings = settings;
    m_server = std::make_unique<Server>(settings);
    m_server->start();
}

BenchCatalogue::~BenchCatalogue()
{
    // The server is stopped and joined before its database is dropped; FORCE also ends any
    // connections still open to that database.
    m_server->stop();
    m_server->wait();
    m_server.reset();
    if (!m_postgresDatabase.empty())
        db::PostgresConnection(*postgresAdminUrl()).execScript("DROP DATABASE IF EXISTS " + m_postgresDatabase
                                                               + " WITH (FORCE)");
    // Removal errors are ignored so the destructor never throws during cleanup.
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

std::unique_ptr<Server> BenchCatalogue::startAnother(const std::string& name) const
{
    Settings settings = m_settings;
    // Uses the same database and settings, with a data folder named by the caller.
    settings.dataDir = (m_directory / name).string();
    auto server = std::make_unique<Server>(settings);
    server->start();
    return server;
}

unsigned short BenchCatalogue::port() const
{
    return m_server->endpoint().port();
}

std::vector<std::string> BenchCatalogue::generatedWords()
{
    // Returns every word the generator draws for names, descriptions and tags, apart from the
    // categories.
    std::vector<std::string> words(kinds.begin(), kinds.end());
    words.insert(words.end(), vocabulary.begin(), vocabulary.end());
    words.insert(words.end(), quartiers.begin(), quartiers.end());
    words.insert(words.end(), tags.begin(), tags.end());
    return words;
}
