/*
 * Checks the seed catalogue on both backends: it is loaded once into an empty database, operator
 * edits and replaced pictures survive restarts, each category's picture is served, and the seed
 * file is well formed. SeedTest cases start from an empty database so the server's own first start
 * does the seeding. SeedCatalogueTest cases read the file directly or drive a ServerHarness to see
 * start-up fail or succeed.
 */
#include "support/Catalogue.h"
#include "support/ServerHarness.h"

#include "core/Keys.h"
#include "db/DestinationStore.h"
#include "db/SeedCatalogue.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>

using namespace catalogue_test;
using testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// Counts the rows of the destinations table through a connection taken from the database.
std::int64_t placesIn(db::Database& database)
{
    return database.withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM destinations").at(0).integer(0); });
}

std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The first start's own seeding is the subject: no database copied from a seeded template.
class SeedTest : public BackendTest
{
protected:
    SeedTest() { startFromEmpty = true; }
};

INSTANTIATE_TEST_SUITE_P(Backends, SeedTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(SeedTest, IsLoadedOnceIntoAnEmptyCatalogue)
{
    const auto database = openDatabase();
    // After the first start the table holds exactly as many places as the seed file.
    ASSERT_EQ(placesIn(*database), static_cast<std::int64_t>(seedPlaces().size()));

    // A restart, a second server and a direct call must each add nothing: loadOrUpgrade is
    // expected to return 0 on an already seeded catalogue.
    stop();
    start();
    const auto other = startAnother();
    EXPECT_EQ(SeedCatalogue::loadOrUpgrade(*database, settings.seedFile), 0u);

    EXPECT_EQ(placesIn(*database), static_cast<std::int64_t>(seedPlaces().size()));
    // The search index must also hold one row per place, not duplicates from repeated loads.
    const auto indexed = database->withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM destination_search").at(0).integer(0); });
    EXPECT_EQ(indexed, static_cast<std::int64_t>(seedPlaces().size()));
    // The second server is stopped and then waited for, so it has ended before the test does.
    other->stop();
    other->wait();
}

TEST_P(SeedTest, ACatalogueSeededByThisFileIsNotRevisedAgain)
{
    const std::string monument = "monument-de-la-reunification";
    openDatabase()->withConnection([&](db::Connection& c) {
        // The doubled quote is SQL's escape for one apostrophe, so the stored text holds a single
        // one.
        c.exec("UPDATE destinations SET quartier = 'Renommé par l''exploitant' WHERE id = ?", {monument});
    });

    stop();
    start();

    const auto stored =
        openDatabase()->withConnection([&](db::Connection& c) { return DestinationStore(c).find(monument); });
    // The restart must keep the edited value rather than rewrite it from the seed file.
    EXPECT_EQ(stored.value().quartier, "Renommé par l'exploitant");
}

TEST_P(SeedTest, EveryPlaceShowsThePictureOfItsCategory)
{
    const HttpAnswer all = call("GET", "/destinations");
    std::set<std::string> pictures;
    for (const auto& place : resultsOf(all)) {
        const std::string image(place.at("image").as_string());
        // The image path follows the category, so the distinct pictures must match the categories
        // one for one.
        EXPECT_EQ(image, "/media/seed/" + std::string(place.at("category").as_string()) + ".svg");
        pictures.insert(image);
    }
    EXPECT_EQ(pictures.size(), keys::categories.size());
    for (const std::string& picture : pictures) {
        const HttpAnswer answer = call("GET", picture);
        EXPECT_EQ(answer.status, 200) << picture;
        EXPECT_EQ(answer.header("content-type"), "image/svg+xml") << picture;
    }
}

TEST_P(SeedTest, PicturesAreCopiedOnlyWhenMissing)
{
    const fs::path pictures = fs::path(settings.dataDir) / "media" / "seed";
    ASSERT_TRUE(fs::exists(pictures / "nature.svg"));
    fs::remove(pictures / "nature.svg");
    // One picture is deleted and one overwritten before the restart: the missing one must be
    // restored from the seed's media folder and the changed one kept.
    std::ofstream(pictures / "museum.svg", std::ios::trunc) << "<svg>replaced by the operator</svg>";

    stop();
    start();

    EXPECT_EQ(contentsOf(pictures / "museum.svg"), "<svg>replaced by the operator</svg>");
    EXPECT_EQ(contentsOf(pictures / "nature.svg"),
              contentsOf(fs::path(settings.seedFile).parent_path() / "media" / "seed" / "nature.svg"));
}

TEST(SeedCatalogueTest, DescribesYaoundeInEveryCategory)
{
    const auto& places = seedPlaces();

    // At least 80 places, all inside latitude 3.75 to 3.98 and longitude 11.40 to 11.62, with
    // every category present.
    EXPECT_GE(places.size(), 80u);
    std::set<std::string> categories;
    for (const auto& place : places) {
        categories.insert(place.category);
        EXPECT_GE(place.lat, 3.75) << place.id;
        EXPECT_LE(place.lat, 3.98) << place.id;
        EXPECT_GE(place.lng, 11.40) << place.id;
        EXPECT_LE(place.lng, 11.62) << place.id;
        EXPECT_FALSE(place.quartier.empty()) << place.id;
        EXPECT_FALSE(place.description.empty()) << place.id;
        EXPECT_FALSE(place.bestTime.empty()) << place.id;
        EXPECT_FALSE(place.tags.empty()) << place.id;
    }
    EXPECT_EQ(categories, std::set<std::string>(keys::categories.begin(), keys::categories.end()));
}

// Each text an English reader is shown is there and really English: no place falls back on its French.
TEST(SeedCatalogueTest, EveryPlaceIsAlsoInEnglish)
{
    for (const auto& place : seedPlaces()) {
        ASSERT_TRUE(place.descriptionEn && place.bestTimeEn) << place.id;
        EXPECT_FALSE(place.descriptionEn->empty()) << place.id;
        EXPECT_FALSE(place.bestTimeEn->empty()) << place.id;
        // An English text equal to the French one counts as a fallback and fails.
        EXPECT_NE(*place.descriptionEn, place.description) << place.id;
        EXPECT_NE(*place.bestTimeEn, place.bestTime) << place.id;
        // history_en must be present exactly when history is.
        EXPECT_EQ(place.historyEn.has_value(), place.history.has_value()) << place.id;
        if (place.history && place.historyEn) {
            EXPECT_FALSE(place.historyEn->empty()) << place.id;
            EXPECT_NE(*place.historyEn, *place.history) << place.id;
        }
    }
}

// Closer than this, two places are one site: a visitor could not tell which one the map points at.
TEST(SeedCatalogueTest, NoTwoPlacesShareASite)
{
    // 0.05 km is 50 metres; each pair of places is compared once.
    constexpr double siteKm = 0.05;
    const auto& places = seedPlaces();
    for (auto a = places.begin(); a != places.end(); ++a) {
        for (auto b = std::next(a); b != places.end(); ++b)
            EXPECT_GT(referenceDistanceKm(a->lat, a->lng, b->lat, b->lng), siteKm) << a->id << " and " << b->id;
    }
}

TEST(SeedCatalogueTest, ABrokenFileIsRefusedNamingThePlaceAndField)
{
    // The process id in the name keeps concurrent test runs from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("kolavia-seed-" + std::to_string(getpid()) + ".json");
    const std::string good = R"({"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5})";
    struct Case
    {
        std::string contents;
        std::string mentions;
    };
    // Each case breaks one rule; the error must name the file and contain the given fragment, with
    // places counted from 1.
    const Case cases[] = {
        {"[", "not JSON"},
        {R"({"id":"a"})", "expected an array"},
        {"[" + good + ", 3]", "place 2: expected an object"},
        {R"([{"name":"A","category":"nature","lat":3.8,"lng":11.5}])", "place 1: 'id' must be a non-empty string"},
        {"[" + good + "," + good + "]", "place 2: id 'a' appears twice"},
        {R"([{"id":"a","name":"A","category":"volcano","lat":3.8,"lng":11.5}])", "'category'"},
        {R"([{"id":"a","name":"A","category":"nature","lat":95,"lng":11.5}])", "'lat' must be from -90 to 90"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8}])", "'lng' must be a number"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5,"avg_price_fcfa":-1}])",
         "'avg_price_fcfa' must not be negative"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5,"popularity":1.5}])",
         "'popularity' must be an integer"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5,"tags":["x",1]}])",
         "'tags' must be an array of strings"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5,"images":[]}])", "unknown key 'images'"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5,"description_en":["x"]}])",
         "'description_en' must be a string"},
        {R"([{"id":"a","name":"A","category":"nature","lat":3.8,"lng":11.5,"history_en":"Built in 1901."}])",
         "place 1: 'history_en' without 'history'"},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.contents;
        try {
            SeedCatalogue::read(file);
            ADD_FAILURE() << c.contents;
        } catch (const SeedCatalogue::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string())) << c.contents;
            EXPECT_THAT(error.what(), HasSubstr(c.mentions)) << c.contents;
        }
    }
    fs::remove(file);
}

TEST(SeedCatalogueTest, AnEmptyCatalogueWithoutItsSeedFileStopsTheStart)
{
    ServerHarness harness;
    std::string whyNot;
    // prepare fills whyNot when it cannot set up the backend; SQLite must be usable here.
    ASSERT_TRUE(harness.prepare(Backend::Sqlite, &whyNot));
    // A seed file that does not exist, with a still empty database, must make start throw an error
    // that names it.
    harness.settings.seedFile = (harness.directory() / "missing.json").string();

    try {
        harness.start();
        ADD_FAILURE() << "started without a catalogue";
    } catch (const SeedCatalogue::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("missing.json"));
    }
}

TEST(SeedCatalogueTest, AFilledCatalogueNeedsNoSeedFile)
{
    ServerHarness harness;
    std::string whyNot;
    ASSERT_TRUE(harness.prepare(Backend::Sqlite, &whyNot));
    // The first start seeds the database, so the second start needs no seed file.
    harness.start();
    harness.stop();

    harness.settings.seedFile = (harness.directory() / "missing.json").string();
    harness.start();
    EXPECT_EQ(harness.call("GET", "/destinations/mont-febe").status, 200);
}
