/*
 * Checks that answers the server keeps between requests follow changes written straight into the
 * database: added and removed photos and places, and edited names and paths. Each test runs once
 * per backend with its own server, and the helpers write through openDatabase() transactions while
 * reads go through call(). A per-language test asks the same targets in turn with different
 * Accept-Language values and checks the Vary header and the texts. A plain test builds keys with
 * catalogue_keys for many filters and both languages and expects no two to be equal.
 */
#include "support/Catalogue.h"
#include "support/ServerHarness.h"

#include "api/CatalogueKeys.h"
#include "db/DestinationStore.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <set>

using namespace catalogue_test;
using testing::Contains;
using testing::Not;

namespace {

// Passed as created_at so that rows a test adds sort after the seed's; later + 1 makes a second
// added row newer still.
constexpr std::int64_t later = 4'000'000'000;   // created after anything the seed or a test made

// A minimal place whose name starts with "Zanzibar", so a search for zanzibar finds only these
// fixtures; the first search test checks that it finds nothing before any are added.
DestinationRecord fixturePlace(const std::string& id)
{
    DestinationRecord place;
    place.id = id;
    place.name = "Zanzibar " + id;
    place.category = "nature";
    place.lat = 3.87;
    place.lng = 11.52;
    return place;
}

} // namespace

// Answers are kept between requests; these changes come straight through the database, as another
// server process on the same database would make them.
class CatalogueCacheTest : public BackendTest
{
protected:
    // Reads the single-place answer and returns its images array; a non-200 is recorded as a
    // failure, and parsing or the lookups then throw if the body is not an object with images.
    boost::json::array imagesOf(const std::string& id)
    {
        const HttpAnswer answer = call("GET", "/destinations/" + id);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return boost::json::parse(answer.body).as_object().at("images").as_array();
    }

    // Writes the row with raw SQL, so the server learns of it only from the database; the stored
    // path is uploads/<photoId>.jpg, which the tests match.
    void addPhoto(const std::string& photoId, const std::string& placeId, std::int64_t createdAt)
    {
        openDatabase()->transaction([&](db::Connection& c) {
            c.exec("INSERT INTO destination_photos (id, destination_id, path, created_at) VALUES (?, ?, ?, ?)",
                   {photoId, placeId, "uploads/" + photoId + ".jpg", createdAt});
        });
    }

    // Inserts through DestinationStore::insert inside one transaction, passing createdAt through.
    void addPlace(const std::string& id, std::int64_t createdAt)
    {
        openDatabase()->transaction(
            [&](db::Connection& c) { DestinationStore(c).insert(fixturePlace(id), createdAt); });
    }

    // Deletes only the destinations row.
    void removePlace(const std::string& id)
    {
        openDatabase()->transaction([&](db::Connection& c) { c.exec("DELETE FROM destinations WHERE id = ?", {id}); });
    }
};

// Runs each test once on SQLite and once on Postgres; backendName names the two instances.
INSTANTIATE_TEST_SUITE_P(Backends, CatalogueCacheTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(CatalogueCacheTest, APlaceShowsAPhotoAddedAfterItWasAnswered)
{
    const std::string id = "marche-mokolo";
    const auto before = imagesOf(id);
    // The second read must equal the first, whether or not it came from a kept answer.
    EXPECT_EQ(imagesOf(id), before);

    // With created_at later than any existing photo, the new one is expected last: one more image
    // than before, at the back.
    addPhoto("new-photo", id, later);
    const auto after = imagesOf(id);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), "uploads/new-photo.jpg");
}

TEST_P(CatalogueCacheTest, ASearchFollowsPlacesAddedAndRemoved)
{
    // Checks that no place matches zanzibar yet, so the later results come only from the fixtures.
    EXPECT_TRUE(idsOf(call("GET", "/destinations?q=zanzibar")).empty());

    addPlace("fixture-one", later);
    EXPECT_THAT(idsOf(call("GET", "/destinations?q=zanzibar")), testing::ElementsAre("fixture-one"));
    EXPECT_EQ(call("GET", "/destinations/fixture-one").status, 200);

    // One out, one in: as many places as before.
    removePlace("fixture-one");
    // The count of places is now back to what it was at the previous search, so only the new place
    // and the deletion set this answer apart from the one kept before.
    addPlace("fixture-two", later + 1);
    EXPECT_THAT(idsOf(call("GET", "/destinations?q=zanzibar")), testing::ElementsAre("fixture-two"));
    // fixture-one was answered with 200 above; once deleted it must give 404 rather than a kept
    // answer.
    EXPECT_EQ(call("GET", "/destinations/fixture-one").status, 404);
}

TEST_P(CatalogueCacheTest, ARemovedPhotoLeavesTheAnswer)
{
    const std::string id = "marche-mokolo";
    addPhoto("short-lived", id, later);
    EXPECT_THAT(imagesOf(id), Contains("uploads/short-lived.jpg"));

    openDatabase()->transaction(
        [](db::Connection& c) { c.exec("DELETE FROM destination_photos WHERE id = ?", {std::string("short-lived")}); });
    // Deleting the photo row must take its path out of the next answer.
    EXPECT_THAT(imagesOf(id), Not(Contains("uploads/short-lived.jpg")));
}

// An edit changes neither how many places or photos there are nor the newest of them.
TEST_P(CatalogueCacheTest, AnEditedPlaceOrPhotoIsAnsweredAsItIsNow)
{
    const std::string id = "marche-mokolo";
    addPhoto("edited", id, later);
    EXPECT_THAT(imagesOf(id), Contains("uploads/edited.jpg"));

    // Both edits go in one transaction; the name and the photo path change while the counts and
    // created_at values stay the same.
    openDatabase()->transaction([&](db::Connection& c) {
        c.exec("UPDATE destinations SET name = ? WHERE id = ?", {std::string("Marché renommé"), id});
        c.exec("UPDATE destination_photos SET path = ? WHERE id = ?",
               {std::string("uploads/moved.jpg"), std::string("edited")});
    });
    const HttpAnswer edited = call("GET", "/destinations/" + id);
    EXPECT_EQ(boost::json::parse(edited.body).as_object().at("name"), "Marché renommé");
    EXPECT_THAT(imagesOf(id), Contains("uploads/moved.jpg"));
    EXPECT_THAT(imagesOf(id), Not(Contains("uploads/edited.jpg")));
}

// One question asked in French, in English, then in French again: each reader gets the answer in their
// language, whichever was kept first. A place without English texts answers its French ones to both.
TEST_P(CatalogueCacheTest, AnswersAreKeptPerLanguage)
{
    // Gets only French description and bestTime texts, with no English ones, so English readers
    // must be shown these same texts.
    DestinationRecord ownPlace = fixturePlace("written-in-french");
    ownPlace.description = "Une terrasse ajoutée par un habitant.";
    ownPlace.bestTime = "Le soir";
    openDatabase()->transaction([&](db::Connection& c) { DestinationStore(c).insert(ownPlace, later); });
    const DestinationRecord& seedMarket = seedPlace("marche-mokolo");

    struct Case
    {
        std::string target;
        const DestinationRecord* place;   // the only place answered
    };
    // Two single-place targets and two searches, each expected to answer exactly the one place
    // given.
    const Case cases[] = {
        {"/destinations/marche-mokolo", &seedMarket},
        {"/destinations?q=mokolo&category=market", &seedMarket},
        {"/destinations/written-in-french", &ownPlace},
        {"/destinations?q=terrasse+zanzibar", &ownPlace},
    };
    // French is asked first, then English, then French again, so each language must keep its own
    // answer; no header falls back to French, and a list starting with en-US is read as English.
    const std::pair<std::optional<std::string>, Language> readers[] = {
        {"fr", Language::french}, {"en", Language::english}, {"fr", Language::french},
        {std::nullopt, Language::french}, {"en-US,en;q=0.9", Language::english}};
    for (const Case& c : cases) {
        for (const auto& [acceptLanguage, language] : readers) {
            const HttpAnswer answer = getIn(acceptLanguage, c.target);
            ASSERT_EQ(answer.status, 200) << c.target << ": " << answer.body;
            EXPECT_EQ(answer.header("vary"), "Accept-Language") << c.target;
            const boost::json::value json = answer.json();
            // Searches answer an object with "results"; a single place answers the record itself.
            const bool list = json.as_object().contains("results");
            ASSERT_TRUE(!list || resultsOf(answer).size() == 1) << c.target << ": " << answer.body;
            EXPECT_EQ(textsOf(list ? resultsOf(answer).at(0) : json), textsShown(*c.place, language))
                << c.target << " for " << acceptLanguage.value_or("no header");
        }
    }
    // These two checks make sure the cases test something: the own place reads the same in both
    // languages, while the seed market differs.
    EXPECT_EQ(textsShown(ownPlace, Language::english), textsShown(ownPlace, Language::french));
    EXPECT_NE(textsShown(seedMarket, Language::english), textsShown(seedMarket, Language::french));
}

// Distinct questions must never share a kept answer, nor one question in two languages.
TEST(CatalogueKeysTest, DistinctSearchesHaveDistinctKeys)
{
    // Builds a filter from words, optional category and optional price bounds; radius stays unset
    // unless set afterwards.
    const auto filter = [](std::vector<std::string> words, std::optional<std::string> category = {},
                           std::optional<std::int64_t> minPrice = {}, std::optional<std::int64_t> maxPrice = {}) {
        DestinationFilter result;
        result.words = std::move(words);
        result.category = std::move(category);
        result.minPrice = minPrice;
        result.maxPrice = maxPrice;
        return result;
    };
    DestinationFilter nearCentre = filter({});
    nearCentre.radius = DestinationFilter::Radius{{3.86, 11.51}, 2};
    // nearOther differs from nearCentre only in its radius, 2.5 km instead of 2.
    DestinationFilter nearOther = nearCentre;
    nearOther.radius->km = 2.5;

    // Holds pairs that a careless key would merge: the same letters split as ab+c, a+bc, abc or
    // "ab c"; musee as category or as word; 100 as minimum, maximum or both; two radii.
    const std::vector<DestinationFilter> filters = {
        filter({}),
        filter({"ab", "c"}),
        filter({"a", "bc"}),
        filter({"abc"}),
        filter({"ab c"}),
        filter({}, "musee"),
        filter({"musee"}),
        filter({}, {}, 100),
        filter({}, {}, {}, 100),
        filter({}, {}, 100, 100),
        nearCentre,
        nearOther,
    };
    std::set<std::string> keys;
    for (const Language language : {Language::french, Language::english}) {
        for (const DestinationFilter& each : filters)
            keys.insert(catalogue_keys::search(each, language));
        keys.insert(catalogue_keys::place("musee", language));
    }
    // Each language adds filters.size() + 1 keys, 2 × (12 + 1) = 26 in all; any collision leaves
    // the set smaller.
    EXPECT_EQ(keys.size(), 2 * (filters.size() + 1));
}
