/*
 * Tests that a server starting on a database left by an older schema brings the seed places up to
 * the current seed file's revisions while keeping what users added. SeedUpgradeTest::SetUp uses
 * leftBy to build a schema-7 database. It holds the places of the first seed file written the old
 * way, photos, favourites and a hand edit. Each test then starts the server and checks stored
 * records, favourites, searches or the recorded revision. EnglishUpgradeTest reuses leftBy on
 * schema 8 with revision 1 already recorded, and checks English texts and the rebuilt search
 * index. Both suites run once per backend and are skipped when the harness cannot prepare it.
 */
#include "support/Catalogue.h"
#include "support/ServerHarness.h"

#include "api/DestinationJson.h"
#include "core/SearchText.h"
#include "db/DestinationStore.h"
#include "db/FavoriteStore.h"
#include "db/Migrations.h"
#include "db/SeedCatalogue.h"
#include "db/SeedRevision.h"
#include "db/StringListColumn.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace catalogue_test;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace fs = std::filesystem;

namespace {

// The last schema before seed revisions were recorded, and the last before places had English texts.
constexpr std::int64_t schemaBeforeSeedRevisions = 7;
constexpr std::int64_t schemaBeforeEnglish = 8;

// Places the revisions touch, as the tests expect them: the museum's id is merged into the
// monastery, while the zoo and the monument keep their ids with corrected texts.
const std::string museum = "musee-d-art-negre-mont-febe";
const std::string monastery = "monastere-benedictin-mont-febe";
const std::string zoo = "parc-zoo-botanique-mvog-betsi";
const std::string monument = "monument-de-la-reunification";

// Three user ids: ada creates the user's place, bea uploads every photo, and the favourites set up
// below spread over all three.
const std::string ada = "a0000000000000000000000000000001";
const std::string bea = "a0000000000000000000000000000002";
const std::string cyr = "a0000000000000000000000000000003";

// The places the first revision changed, as the first seed file held them.
fs::path catalogueBeforeRevision1File()
{
    // Read next to the running test binary through the Linux /proc link to the executable, so the
    // test works from any working directory.
    return fs::read_symlink("/proc/self/exe").parent_path() / "test-data" / "seed-before-revision-1.json";
}

// The catalogue a database seeded by the first file holds: today's places, those changed since as they were.
std::vector<DestinationRecord> catalogueBeforeRevision1()
{
    // Starts from the old file's places and appends each current seed place whose id it lacks, so
    // a place in both keeps its old version and the merged-away museum is present.
    std::vector<DestinationRecord> places = SeedCatalogue::read(catalogueBeforeRevision1File());
    for (const DestinationRecord& place : seedPlaces()) {
        if (std::none_of(places.begin(), places.end(), [&](const auto& old) { return old.id == place.id; }))
            places.push_back(place);
    }
    return places;
}

// A place a user created, found in no seed file; the upgrade is expected to leave it exactly as
// written, with its creator and photo.
DestinationRecord placeOfAUser()
{
    DestinationRecord place;
    place.id = "c7d1f0e2a9b84c3d8e5f6a7b8c9d0e1f";
    place.name = "Chez Mama Rose";
    place.quartier = "Tsinga";
    place.category = "restaurant";
    place.description = "Ajouté par une habitante.";
    place.tags = {"gastronomie"};
    place.lat = 3.888;
    place.lng = 11.503;
    place.createdBy = ada;
    return place;
}

// Everything a place shows but its photos, to French and to English readers.
std::string shown(DestinationRecord place)
{
    // Photos are cleared because the upgrade moves them between places and the tests check them
    // separately; both languages are serialized so a change in either text shows up.
    place.images.clear();
    return boost::json::serialize(destinationJson(place, Language::french)) + "\n"
         + boost::json::serialize(destinationJson(place, Language::english));
}

// A place written as the servers of schema 7 and 8 wrote it, with the columns and folded texts of then:
// the place in French only.
void insertAsBeforeEnglish(db::Connection& c, const DestinationRecord& place, std::int64_t createdAt)
{
    // An absent optional text is bound as SQL NULL, not as an empty string.
    const auto optionalText = [](const std::optional<std::string>& text) {
        return text ? db::Param(*text) : db::Param(nullptr);
    };
    // Writes only the columns those schemas had, with the tags as one text made by
    // db::stringListText.
    c.exec("INSERT INTO destinations (id, name, quartier, category, description, tags, image, avg_price_fcfa,"
           " best_time, popularity, lat, lng, founded_year, history, maps_url, created_by, created_at)"
           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {place.id, place.name, place.quartier, place.category, place.description, db::stringListText(place.tags),
            place.image, place.avgPriceFcfa, place.bestTime, place.popularity, place.lat, place.lng,
            place.foundedYear ? db::Param(*place.foundedYear) : db::Param(nullptr), optionalText(place.history),
            optionalText(place.mapsUrl), optionalText(place.createdBy), createdAt});
    // tagKeys is a set, so two tags with the same folded form give one destination_tags row, while
    // foldedTags keeps every folded tag, space-separated, in the place's order.
    std::set<std::string> tagKeys;
    std::string foldedTags;
    for (const std::string& tag : place.tags) {
        tagKeys.insert(search_text::fold(tag));
        foldedTags += (foldedTags.empty() ? "" : " ") + search_text::fold(tag);
    }
    for (const std::string& key : tagKeys)
        c.exec("INSERT INTO destination_tags (destination_id, tag_key) VALUES (?, ?)", {place.id, key});
    // One search row per place with each text folded by search_text::fold, as the old server
    // stored it; the tests later check searches against the rebuilt index.
    c.exec("INSERT INTO destination_search (destination_id, name, quartier, tags, description) VALUES (?, ?, ?, ?, ?)",
           {place.id, search_text::fold(place.name), search_text::fold(place.quartier), foldedTags,
            search_text::fold(place.description)});
}

// Three accounts with fixed fields; each email and email_key is built from the user's id, so they
// differ per user.
void addUsers(db::Connection& c)
{
    for (const std::string& user : {ada, bea, cyr})
        c.exec("INSERT INTO users (id, full_name, email, email_key, password_hash, created_at)"
               " VALUES (?, 'User', ?, ?, 'hash', 100)",
               {user, user + "@x.cm", user + "@x.cm"});
}

// Every photo is uploaded by bea at time 300 under uploads/<photo>.jpg, the path the tests later
// expect in a place's images.
void addPhoto(db::Connection& c, const std::string& photo, const std::string& place)
{
    c.exec("INSERT INTO destination_photos (id, destination_id, path, uploaded_by, created_at) VALUES (?, ?, ?, ?, 300)",
           {photo, place, "uploads/" + photo + ".jpg", bea});
}

} // namespace

// A database left by a server whose seed file predates the corrections, with what its users added.
class SeedUpgradeTest : public testing::TestWithParam<Backend>, protected ServerHarness
{
protected:
    // Fills the schema-7 database with the first file's places at time 100, puts a photo on the
    // museum, which gets merged away, and one on the zoo, then adds favourites that give the merge
    // its cases.
    void SetUp() override
    {
        leftBy(schemaBeforeSeedRevisions, [](db::Connection& c) {
            for (const DestinationRecord& place : catalogueBeforeRevision1())
                insertAsBeforeEnglish(c, place, 100);
            for (const auto& [photo, place] : {std::pair{"museum-photo", museum}, std::pair{"zoo-photo", zoo}})
                addPhoto(c, photo, place);
            FavoriteStore favorites(c);
            // Times 400 to 405 fix the order destinationIds is expected to keep: ada's museum
            // becomes the monastery in second place, bea has both museum and monastery so the
            // merge must keep one, and cyr has only the museum.
            favorites.add(ada, zoo, 400);
            favorites.add(ada, museum, 401);
            favorites.add(ada, "hilton-yaounde", 402);
            favorites.add(bea, monastery, 403);
            favorites.add(bea, museum, 404);
            favorites.add(cyr, museum, 405);
            // By hand, on a field the revision leaves alone.
            c.exec("UPDATE destinations SET popularity = 99 WHERE id = ?", {zoo});
        });
    }

    // The database as a server of `schema` left it: its users and the place one of them added, with its
    // photo, then what `fill` writes.
    void leftBy(std::int64_t schema, const std::function<void(db::Connection&)>& fill)
    {
        // GTEST_SKIP only leaves leftBy, but it marks the test skipped, so fill never runs and the
        // test body does not run.
        std::string whyNot;
        if (!prepare(GetParam(), &whyNot))
            GTEST_SKIP() << whyNot;
        const auto database = openDatabase();
        // Migrates only up to `schema`, so the tables have that server's columns; the server under
        // test does the rest when a test calls start().
        db::migrate(*database, schema);
        // All rows go in one transaction; users come first, as places, photos and favourites refer
        // to them.
        database->transaction([&](db::Connection& c) {
            addUsers(c);
            insertAsBeforeEnglish(c, placeOfAUser(), 200);
            addPhoto(c, "user-place-photo", placeOfAUser().id);
            fill(c);
        });
    }

    std::optional<DestinationRecord> stored(const std::string& id)
    {
        // Opens a fresh connection on each call, reading what the server committed; empty when no
        // place has the id.
        return openDatabase()->withConnection([&](db::Connection& c) { return DestinationStore(c).find(id); });
    }

    // Each seed place stored as the file holds it, but for what `byHand` changes, and the user's place as
    // they wrote it, with its photo. Answers these places by id.
    std::map<std::string, DestinationRecord> expectTheFilesPlacesAndTheUsersOwn(
        const std::function<void(DestinationRecord&)>& byHand)
    {
        // Compares through shown, so photos of seed places are left out; the user's place is also
        // checked for its creator and its single photo. A missing place fails with its id and is
        // skipped rather than dereferenced.
        std::map<std::string, DestinationRecord> expected{{placeOfAUser().id, placeOfAUser()}};
        for (const DestinationRecord& place : seedPlaces()) {
            // The file's version is copied into the map first, then byHand applies the edits the
            // test expects the upgrade to keep.
            DestinationRecord& wanted = expected[place.id] = place;
            byHand(wanted);
            const auto now = stored(place.id);
            EXPECT_TRUE(now) << place.id;
            if (now) {
                EXPECT_EQ(shown(*now), shown(wanted));
            }
        }
        const auto own = stored(placeOfAUser().id);
        EXPECT_TRUE(own);
        if (own) {
            EXPECT_EQ(shown(*own), shown(placeOfAUser()));
            EXPECT_EQ(own->createdBy, ada);
            EXPECT_THAT(own->images, ElementsAre("uploads/user-place-photo.jpg"));
        }
        return expected;
    }

    std::vector<std::string> favoritesOf(const std::string& user)
    {
        return openDatabase()->withConnection(
            [&](db::Connection& c) { return FavoriteStore(c).destinationIds(user); });
    }

    // Goes through the running server over HTTP, so start() must have been called first; answers
    // the ids idsOf reads from the body.
    std::vector<std::string> search(const std::string& query)
    {
        const HttpAnswer answer = call("GET", "/destinations" + query);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return idsOf(answer);
    }
};

// Each TEST_P runs once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, SeedUpgradeTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(SeedUpgradeTest, SeedPlacesBecomeTheFilesAndWhatUsersAddedStays)
{
    // SetUp only writes the old database; start() runs the upgrade, so each test calls it first.
    start();

    // Every seed place must equal today's file except the zoo, whose hand-set popularity must
    // remain.
    expectTheFilesPlacesAndTheUsersOwn([](DestinationRecord& place) {
        if (place.id == zoo)
            place.popularity = 99;
    });
    // The zoo keeps its own photo, which shown hides from the comparison above.
    EXPECT_THAT(stored(zoo).value().images, ElementsAre("uploads/zoo-photo.jpg"));

    const auto counts = openDatabase()->withConnection([](db::Connection& c) {
        return std::pair{DestinationStore(c).count(),
                         c.query("SELECT MAX(revision) FROM seed_revisions").at(0).integer(0)};
    });
    // One row per current seed place plus the user's, so the merged museum no longer counts; the
    // highest recorded revision is the last shipped one.
    EXPECT_EQ(counts.first, static_cast<std::int64_t>(seedPlaces().size()) + 1);
    EXPECT_EQ(counts.second, seedRevisions().back().number);
}

TEST_P(SeedUpgradeTest, TheMergedIdAnswersTheKeptPlaceWithItsPhotos)
{
    start();

    // Asking for the merged id answers the kept place, with the museum's category and the photo
    // that was on the museum.
    const HttpAnswer answer = call("GET", "/destinations/" + museum);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto place = boost::json::parse(answer.body).as_object();
    EXPECT_EQ(std::string(place.at("id").as_string()), monastery);
    EXPECT_EQ(place.at("category"), "museum");
    EXPECT_THAT(place.at("images").as_array(), ElementsAre("uploads/museum-photo.jpg"));
    EXPECT_EQ(call("GET", "/destinations/" + monastery).body, answer.body);
    EXPECT_THAT(search(""), Not(Contains(museum)));
}

TEST_P(SeedUpgradeTest, FavouritesOfTheMergedPlaceMoveWithoutDuplicates)
{
    start();

    // ada's order stays with the museum's slot now holding the monastery; bea had both and keeps
    // one; cyr's museum becomes the monastery.
    EXPECT_THAT(favoritesOf(ada), ElementsAre(zoo, monastery, "hilton-yaounde")) << "kept in its place";
    EXPECT_THAT(favoritesOf(bea), ElementsAre(monastery)) << "had both";
    EXPECT_THAT(favoritesOf(cyr), ElementsAre(monastery));
}

TEST_P(SeedUpgradeTest, SearchesFindThePlacesAsCorrected)
{
    start();

    // Words added by the corrections now match and removed ones match nothing, so the search rows
    // must be rebuilt from the corrected texts.
    EXPECT_THAT(search("?q=mandrill"), ElementsAre(zoo));
    EXPECT_THAT(search("?q=chimpanz"), IsEmpty());
    EXPECT_THAT(search("?q=negre"), IsEmpty());
    // The monument is found by a word of its corrected texts, and the monastery by the museum
    // category the merge gave it.
    EXPECT_THAT(search("?q=olezoa"), ElementsAre(monument));
    EXPECT_THAT(search("?q=grande+mosquee+tsinga"), ElementsAre("mosquee-de-tsinga"));
    EXPECT_THAT(search("?category=museum"), Contains(monastery));
}

TEST_P(SeedUpgradeTest, ARevisionIsAppliedOnce)
{
    // Stop, edit the monument by hand, and start again: the second start finds the revision
    // recorded and must not overwrite the edit.
    start();
    stop();
    openDatabase()->withConnection([](db::Connection& c) {
        c.exec("UPDATE destinations SET description = 'Revu par l''exploitant.' WHERE id = ?", {monument});
    });

    start();

    EXPECT_EQ(stored(monument).value().description, "Revu par l'exploitant.");
}

// An operator's own catalogue (--seed) that still holds the merged place keeps it.
TEST_P(SeedUpgradeTest, TheSeedFileDecidesWhatIsMergedAndCorrected)
{
    // With the old file given as the seed, its places count as current: the museum is kept, the
    // monument keeps its old quartier, and cyr's favourite stays on the museum.
    settings.seedFile = catalogueBeforeRevision1File().string();
    start();

    EXPECT_EQ(stored(museum).value().id, museum);
    const auto before = SeedCatalogue::read(catalogueBeforeRevision1File());
    const auto oldMonument = std::find_if(before.begin(), before.end(), [](const auto& p) { return p.id == monument; });
    EXPECT_EQ(stored(monument).value().quartier, oldMonument->quartier);
    EXPECT_THAT(favoritesOf(cyr), ElementsAre(museum));
}

TEST_P(SeedUpgradeTest, AnUpgradeWithoutItsSeedFileStopsTheStartAndChangesNothing)
{
    // A seed path that does not exist must make start() throw SeedCatalogue::Error naming the file
    // before any upgrade is written, so the museum is still stored under its own id.
    settings.seedFile = (directory() / "missing.json").string();
    try {
        start();
        ADD_FAILURE() << "started without the file that holds the corrections";
    } catch (const SeedCatalogue::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("missing.json"));
    }
    EXPECT_EQ(stored(museum).value().id, museum);
}

// A database the previous server seeded: schema 8 with the first revision recorded, the places of today's
// file in French only (one of them since edited by its operator), and the place a user added.
class EnglishUpgradeTest : public SeedUpgradeTest
{
protected:
    // Writes today's seed places in French at schema 8, records revision 1 as applied, then
    // overwrites the monument's description to stand for an operator's edit.
    void SetUp() override
    {
        leftBy(schemaBeforeEnglish, [](db::Connection& c) {
            for (const DestinationRecord& place : seedPlaces())
                insertAsBeforeEnglish(c, place, 100);
            c.exec("INSERT INTO seed_revisions (revision, name, applied_at) VALUES (1, ?, 100)",
                   {std::string(seedRevisions().front().name)});
            c.exec("UPDATE destinations SET description = ? WHERE id = ?", {operatorsText, monument});
        });
    }

    // Shared by SetUp and the test that expects the edit to survive the upgrade.
    static inline const std::string operatorsText = "Revu par l'exploitant.";
};

INSTANTIATE_TEST_SUITE_P(Backends, EnglishUpgradeTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(EnglishUpgradeTest, SeedPlacesGetTheirEnglishTextsAndAUsersPlaceStaysAsItWas)
{
    start();

    // The operator's monument text must survive the upgrade, and every other seed place must match
    // the file in both languages.
    const auto expected = expectTheFilesPlacesAndTheUsersOwn([](DestinationRecord& place) {
        if (place.id == monument)
            place.description = operatorsText;
    });
    const auto revision = openDatabase()->withConnection(
        [](db::Connection& c) { return c.query("SELECT MAX(revision) FROM seed_revisions").at(0).integer(0); });
    EXPECT_EQ(revision, seedRevisions().back().number);

    // Over HTTP: the seed in English to an English reader, the user's place in the French it was written in.
    const HttpAnswer all = getIn("en", "/destinations");
    ASSERT_EQ(all.status, 200) << all.body;
    // Equal sizes mean the English listing holds every seed place and the user's, and no other.
    ASSERT_EQ(resultsOf(all).size(), expected.size());
    for (const auto& answered : resultsOf(all)) {
        const std::string id(answered.at("id").as_string());
        // textsShown of the expected record in English; the user's place, written only in French,
        // is expected below in French even to an English reader.
        EXPECT_EQ(textsOf(answered), textsShown(expected.at(id), Language::english)) << id;
    }
    EXPECT_EQ(textsOf(getIn("en", "/destinations/" + placeOfAUser().id).json()),
              textsShown(placeOfAUser(), Language::french));
}

TEST_P(EnglishUpgradeTest, TheRebuiltIndexFindsEveryPlaceInEitherLanguage)
{
    start();

    // After the rebuild the index holds one row per place: the seed places plus the user's.
    const auto indexed = openDatabase()->withConnection(
        [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM destination_search").at(0).integer(0); });
    EXPECT_EQ(indexed, static_cast<std::int64_t>(seedPlaces().size()) + 1);
    // An English word finds all four museums, the monastery included after the merge, while the
    // user's and the operator's French words still match.
    EXPECT_THAT(search("?q=museum"), testing::UnorderedElementsAre("musee-national-yaounde", monastery,
                                                                   "musee-de-la-blackitude", "musee-afhemi"));
    EXPECT_THAT(search("?q=mokolo+market"), ElementsAre("marche-mokolo"));
    EXPECT_THAT(search("?q=habitante"), ElementsAre(placeOfAUser().id)) << "a user's place, by its French words";
    EXPECT_THAT(search("?q=exploitant"), ElementsAre(monument)) << "the operator's text";
}

// The revisions name places of the shipped file: corrected places it holds, merged ones it no longer does.
TEST(SeedRevisionTest, NamesThePlacesOfTheSeedFile)
{
    // Revisions must be numbered 1, 2, 3 and so on in order; each merge moves an id the file lacks
    // into one it holds, and each correction names a file place and changes at least one field.
    const auto inFile = [](std::string_view id) {
        return std::any_of(seedPlaces().begin(), seedPlaces().end(), [&](const auto& p) { return p.id == id; });
    };
    std::int64_t number = 0;
    for (const SeedRevision& revision : seedRevisions()) {
        EXPECT_EQ(revision.number, ++number);
        for (const auto& merge : revision.merges) {
            EXPECT_FALSE(inFile(merge.placeId)) << merge.placeId;
            EXPECT_TRUE(inFile(merge.intoId)) << merge.intoId;
        }
        for (const auto& correction : revision.corrections) {
            EXPECT_TRUE(inFile(correction.placeId)) << correction.placeId;
            EXPECT_FALSE(correction.fields.empty()) << correction.placeId;
        }
    }
}
