/*
 * Tests search and single-place lookup over the catalogue every server starts with, comparing the
 * server's answers against expectations computed from seedPlaces() with reference rules written
 * apart from the SQL: seedIdsWhere for filter and order, holdsEveryWord for text, within for
 * distance. CatalogueTest shares one server across read-only tests, while CatalogueChangeTest
 * gives each test its own server and database so it can insert places or alter the schema; both
 * run on SQLite and Postgres. Further tests compare the two databases query by query and check
 * that the Postgres migration stops cleanly when pg_trgm cannot be created.
 */
#include "support/Catalogue.h"
#include "support/PostgresTestDatabase.h"
#include "support/ServerHarness.h"
#include "support/SharedServerTest.h"

#include "core/Random.h"
#include "core/SearchText.h"
#include "db/DestinationStore.h"
#include "db/Migrations.h"
#include "db/PostgresConnection.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <unistd.h>

using namespace catalogue_test;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// Keeps the seed places passing keep and returns their ids in the order the server is expected to
// list them.
std::vector<std::string> seedIdsWhere(const std::function<bool(const DestinationRecord&)>& keep)
{
    std::vector<const DestinationRecord*> kept;
    for (const auto& place : seedPlaces()) {
        if (keep(place))
            kept.push_back(&place);
    }
    // Popularity is compared with a and b swapped, so higher popularity comes first; ties fall to
    // name, then id, ascending. Example: popularity 92 against 50 puts the 92 first; at equal
    // popularity "Lac…" comes before "Marché…" by byte order.
    std::sort(kept.begin(), kept.end(), [](const DestinationRecord* a, const DestinationRecord* b) {
        return std::tie(b->popularity, a->name, a->id) < std::tie(a->popularity, b->name, b->id);
    });
    std::vector<std::string> ids;
    for (const auto* place : kept)
        ids.push_back(place->id);
    return ids;
}

// Whether every word of the query is a fragment of the place's folded name, quartier, description
// (in French or English) or a tag: the rule, written apart from the SQL that applies it.
bool holdsEveryWord(const DestinationRecord& place, const std::string& query)
{
    // A missing English description is folded as an empty text, which contains no word.
    std::vector<std::string> texts{search_text::fold(place.name), search_text::fold(place.quartier),
                                   search_text::fold(place.description),
                                   search_text::fold(place.descriptionEn.value_or(""))};
    for (const auto& tag : place.tags)
        texts.push_back(search_text::fold(tag));
    const auto words = search_text::words(query);
    // Each word must be a substring of at least one single text, so a word never spans two fields;
    // a query with no words keeps every place, since all_of over nothing is true.
    return std::all_of(words.begin(), words.end(), [&](const auto& word) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto& text) { return text.find(word) != std::string::npos; });
    });
}

// Inclusive: a place at exactly km from the point is within.
bool within(const DestinationRecord& place, double lat, double lng, double km)
{
    return referenceDistanceKm(lat, lng, place.lat, place.lng) <= km;
}

// The ids a search for "usee" is expected to return, per the checks below.
const std::vector<std::string> museums{"musee-national-yaounde", "monastere-benedictin-mont-febe",
                                       "musee-de-la-blackitude", "musee-afhemi"};

// Records a non-200 as a failure and returns no ids, so the caller's comparison fails with a
// readable list instead of a parse error.
std::vector<std::string> idsOfSearch(const HttpAnswer& answer, const std::string& query)
{
    EXPECT_EQ(answer.status, 200) << query << ": " << answer.body;
    return answer.status == 200 ? idsOf(answer) : std::vector<std::string>{};
}

} // namespace

// Searches of the catalogue every server starts with: one server for the whole suite.
class CatalogueTest : public SharedServerTest
{
protected:
    // query is either empty or begins with "?", and is appended to /destinations unchanged.
    std::vector<std::string> search(const std::string& query)
    {
        return idsOfSearch(call("GET", "/destinations" + query), query);
    }

    // Calls DestinationStore::search directly with one raw word, skipping HTTP decoding and word
    // splitting, so characters those steps would drop still reach the SQL; at most 100 places are
    // asked for, at the store's current version.
    std::vector<std::string> storeSearch(const std::string& word)
    {
        DestinationFilter filter;
        filter.words = {word};
        std::vector<std::string> ids;
        CurrentSearchIndex index;
        const FoundPlaces found = openDatabase()->withConnection([&](db::Connection& c) {
            DestinationStore places(c);
            return places.search(filter, 100, index, places.version());
        });
        for (const DestinationRecord* place : found.places)
            ids.push_back(place->id);
        return ids;
    }
};

// All tests of this suite on one backend share one server and its seeded database.
INSTANTIATE_TEST_SUITE_P(Shared, CatalogueTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

// Tests that add places or photos or change the schema: a server and database of their own each.
class CatalogueChangeTest : public BackendTest
{
protected:
    std::vector<std::string> search(const std::string& query)
    {
        return idsOfSearch(call("GET", "/destinations" + query), query);
    }

    // Adds a minimal nature place at the given coordinates, named "Fixture <id>".
    void addPlace(const std::string& id, double lat, double lng)
    {
        DestinationRecord place;
        place.id = id;
        place.name = "Fixture " + id;
        place.category = "nature";
        place.lat = lat;
        place.lng = lng;
        add(place);
    }

    void add(const DestinationRecord& place)
    {
        // Inserted with created_at 0.
        openDatabase()->transaction([&](db::Connection& c) { DestinationStore(c).insert(place, 0); });
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueChangeTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(CatalogueTest, WithoutFiltersTheWholeCatalogueComesByPopularityThenName)
{
    const HttpAnswer answer = call("GET", "/destinations");

    ASSERT_EQ(answer.status, 200) << answer.body;
    // With no filter every seed place comes back, in seedIdsWhere order.
    EXPECT_EQ(idsOf(answer), seedIdsWhere([](const auto&) { return true; }));
    const boost::json::object first = resultsOf(answer).at(0).as_object();
    std::vector<std::string> keys;
    for (const auto& [key, value] : first)
        keys.emplace_back(key);
    // Compares key order as well as names, since the object's keys are read in stored order.
    EXPECT_EQ(keys, destinationKeys());
    EXPECT_EQ(first.at("id"), "marche-mokolo");
    EXPECT_EQ(first.at("name"), "Marché Mokolo");
    EXPECT_EQ(first.at("image"), "/media/seed/market.svg");
    EXPECT_EQ(first.at("images"), boost::json::array{});
    EXPECT_EQ(first.at("avg_price_fcfa"), 5000);
    EXPECT_EQ(first.at("popularity"), 92);
    EXPECT_DOUBLE_EQ(first.at("lat").to_number<double>(), 3.874);
    EXPECT_DOUBLE_EQ(first.at("lng").to_number<double>(), 11.501);
    EXPECT_TRUE(first.at("founded_year").is_null());
    EXPECT_TRUE(first.at("maps_url").is_null());
}

TEST_P(CatalogueTest, EveryFilterAloneAndCombined)
{
    constexpr double lat = 3.8667;
    constexpr double lng = 11.5167;
    const std::string around = "user_lat=3.8667&user_lng=11.5167";
    struct Case
    {
        std::string query;
        std::function<bool(const DestinationRecord&)> keep;
    };
    // Each query is paired with the predicate it should mean: price bounds are inclusive, user
    // coordinates without max_distance_km filter nothing, and an empty q adds no text condition.
    const Case cases[] = {
        {"?category=museum", [](const auto& p) { return p.category == "museum"; }},
        {"?category=volcano", [](const auto&) { return false; }},
        {"?min_price=5000", [](const auto& p) { return p.avgPriceFcfa >= 5000; }},
        {"?max_price=0", [](const auto& p) { return p.avgPriceFcfa == 0; }},
        {"?min_price=1000&max_price=5000", [](const auto& p) { return p.avgPriceFcfa >= 1000 && p.avgPriceFcfa <= 5000; }},
        {"?" + around + "&max_distance_km=2", [&](const auto& p) { return within(p, lat, lng, 2); }},
        {"?" + around, [](const auto&) { return true; }},
        {"?category=market&max_price=4000", [](const auto& p) { return p.category == "market" && p.avgPriceFcfa <= 4000; }},
        {"?category=health&min_price=4000&" + around + "&max_distance_km=5",
         [&](const auto& p) { return p.category == "health" && p.avgPriceFcfa >= 4000 && within(p, lat, lng, 5); }},
        {"?q=&category=hotel", [](const auto& p) { return p.category == "hotel"; }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(c.query), seedIdsWhere(c.keep)) << c.query;
}

TEST_P(CatalogueTest, TextWithFiltersKeepsOnlyPlacesPassingBoth)
{
    EXPECT_THAT(search("?q=mokolo&category=market"), ElementsAre("marche-mokolo"));
    EXPECT_THAT(search("?q=mokolo&category=museum"), ElementsAre());
    EXPECT_THAT(search("?q=mokolo&max_price=4999"), ElementsAre());
    // Every filter at once plus a text word; the expected set is computed by the same rules
    // combined with "and".
    EXPECT_THAT(search("?q=marche&category=market&min_price=3500&max_price=4000&user_lat=3.87&user_lng=11.51"
                       "&max_distance_km=3"),
                UnorderedElementsAreArray(seedIdsWhere([](const auto& p) {
                    return p.category == "market" && holdsEveryWord(p, "marche") && p.avgPriceFcfa >= 3500
                        && p.avgPriceFcfa <= 4000 && within(p, 3.87, 11.51, 3);
                })));
}

TEST_P(CatalogueTest, TextIgnoresCaseAndAccents)
{
    // Plain, upper-case and accented spellings must give the same result, with é sent both
    // precomposed (%C3%A9) and as e plus a combining accent (e%CC%81).
    for (const std::string q : {"musee", "MUSÉE", "Musée", "mus%C3%A9e", "muse%CC%81e", "MUSEE"})
        EXPECT_THAT(search("?q=" + q), UnorderedElementsAreArray(museums)) << q;

    const auto yaounde = seedIdsWhere([](const auto& p) {
        // Lower-cases ASCII letters only and looks for "yaound", which matches both Yaoundé and
        // Yaounde without any folding.
        std::string text = p.name + " " + p.quartier + " " + p.description + " " + p.descriptionEn.value_or("");
        for (const auto& tag : p.tags)
            text += " " + tag;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text.find("yaound") != std::string::npos;
    });
    // Guards that the expected set is large, so an empty or tiny answer cannot pass by matching an
    // empty expectation.
    ASSERT_GT(yaounde.size(), 30u);
    EXPECT_THAT(search("?q=yaounde"), UnorderedElementsAreArray(yaounde));
    EXPECT_THAT(search("?q=YAOUND%C3%89"), UnorderedElementsAreArray(yaounde));
}

TEST_P(CatalogueTest, EachWordMatchesAFragmentAnywhereAndAllWordsMustMatch)
{
    for (const std::string q : {"usee", "ound", "lac", "tsinga", "faune", "mvog", "MBI", "na", "a", "1", "de la",
                                "national mus", "ba na", "marche mokolo", "musee mokolo", "xyz"}) {
        std::string target = q;
        // A '+' in a query string decodes to a space, so multi-word queries reach the server as
        // separate words.
        std::replace(target.begin(), target.end(), ' ', '+');
        EXPECT_THAT(search("?q=" + target),
                    UnorderedElementsAreArray(seedIdsWhere([&](const auto& p) { return holdsEveryWord(p, q); })))
            << q;
    }

    EXPECT_THAT(search("?q=usee"), UnorderedElementsAreArray(museums)) << "inside a word";
    EXPECT_THAT(search("?q=lac"), testing::IsSupersetOf({"lac-municipal-yaounde", "djeuga-palace"}));
    EXPECT_THAT(search("?q=musee+national"), ElementsAre("musee-national-yaounde"));
    EXPECT_THAT(search("?q=marche+mokolo"), ElementsAre("marche-mokolo"));
    EXPECT_THAT(search("?q=musee+mokolo"), ElementsAre());
    // The two words are both in the name, but run together they are not a fragment of any single
    // text.
    EXPECT_THAT(search("?q=museenational"), ElementsAre()) << "a word does not span two";
    EXPECT_THAT(search("?q=messa"), testing::Contains("hopital-central-yaounde")) << "quartier";
    EXPECT_THAT(search("?q=faune"), testing::Contains("parc-zoo-botanique-mvog-betsi")) << "tag";
}

// Seven fixtures hold the same fragment in different fields; the expected order shows the field
// where it is found ranks first (name, quartier, tag, description) and popularity decides within a
// field: popular-in-name (50) before in-name (1), and two-in-description (90) after every name,
// quartier and tag match.
TEST_P(CatalogueChangeTest, TheBestMatchComesFirstThenTheMostPopular)
{
    const auto place = [](const std::string& id, std::int64_t popularity) {
        DestinationRecord record;
        record.id = id;
        record.name = "Lieu " + id;
        record.category = "nature";
        record.popularity = popularity;
        record.lat = 3.85;
        record.lng = 11.5;
        return record;
    };
    auto inName = place("in-name", 1);
    inName.name = "Grand Zorblaxé";
    auto inQuartier = place("in-quartier", 2);
    inQuartier.quartier = "Zorblax-Ville";
    auto inTag = place("in-tag", 3);
    inTag.tags = {"zorblaxien"};
    auto inDescription = place("in-description", 4);
    inDescription.description = "Près du ZORBLAX.";
    auto popularInName = place("popular-in-name", 50);
    popularInName.name = "Petit zorblax";
    auto twoInDescription = place("two-in-description", 90);
    twoInDescription.description = "zorblax et quux";
    auto oneInNameOneInTag = place("one-in-name-one-in-tag", 0);
    oneInNameOneInTag.name = "Quux";
    oneInNameOneInTag.tags = {"zorblax"};
    for (const auto& record : {inName, inQuartier, inTag, inDescription, popularInName, twoInDescription,
                               oneInNameOneInTag})
        add(record);

    EXPECT_THAT(search("?q=orbla"), ElementsAre("popular-in-name", "in-name", "in-quartier", "in-tag",
                                                "one-in-name-one-in-tag", "two-in-description", "in-description"));
    // Both fixtures hold both words; one-in-name-one-in-tag has quux in its name and comes first
    // despite popularity 0 against 90.
    EXPECT_THAT(search("?q=zorblax+quux"), ElementsAre("one-in-name-one-in-tag", "two-in-description"));
}

TEST_P(CatalogueTest, LikeWildcardsAndQuotesInAWordAreLiteral)
{
    // Shows the store search finds places at all, so the empty results below are not an empty
    // search.
    ASSERT_THAT(storeSearch("usee"), testing::Not(testing::IsEmpty()));
    // If % or _ acted as LIKE wildcards, or a backslash or quote as syntax, words such as "mus%"
    // or "_usee" would find the museums; each is expected to find nothing.
    for (const std::string word : {"mus%", "%", "_usee", "_", "mus\\", "\\", "\"usee", "us\"ee", "\"", "%%%"})
        EXPECT_THAT(storeSearch(word), ElementsAre()) << word;
}

// A database made before fragment search had a word index; starting the server rebuilds it from the
// folded texts already stored.
TEST_P(CatalogueChangeTest, AnOlderWordIndexIsRebuiltOnUpgrade)
{
    // The server is stopped before its schema is rolled back, and started again afterwards so that
    // its migrations run on the older schema.
    stop();
    openDatabase()->transaction([](db::Connection& c) {
        if (c.dialect() == db::Dialect::Sqlite) {
            // SQLite: the fragment table is replaced by an fts5 table filled with the same rows,
            // with the delete trigger recreated on it.
            c.execScript(R"sql(
                DROP TRIGGER destination_search_cleanup;
                ALTER TABLE destination_search RENAME TO destination_search_fragments;
                CREATE VIRTUAL TABLE destination_search USING fts5(
                    destination_id UNINDEXED, name, quartier, tags, description,
                    tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3');
                INSERT INTO destination_search (destination_id, name, quartier, tags, description)
                    SELECT destination_id, name, quartier, tags, description FROM destination_search_fragments;
                DROP TABLE destination_search_fragments;
                CREATE TRIGGER destination_search_cleanup AFTER DELETE ON destinations BEGIN
                    DELETE FROM destination_search WHERE destination_id = old.id;
                END;
            )sql");
        } else {
            // Postgres: the folded column and its index give way to a generated tsvector column
            // with a GIN index, and pg_trgm is dropped.
            c.execScript(R"sql(
                DROP INDEX destination_search_folded_idx;
                ALTER TABLE destination_search DROP COLUMN folded;
                ALTER TABLE destination_search ADD COLUMN document tsvector GENERATED ALWAYS AS (
                    to_tsvector('simple', name || ' ' || quartier || ' ' || tags || ' ' || description)) STORED;
                CREATE INDEX destination_search_document_idx ON destination_search USING GIN (document);
                DROP EXTENSION pg_trgm;
            )sql");
        }
        // Forgets steps 4 and above, so start() runs them again on the older index.
        c.execScript("DELETE FROM schema_migrations WHERE version >= 4");
    });
    start();

    // After the rebuild, fragment, English-description and two-word searches must all work as on a
    // fresh database.
    EXPECT_THAT(search("?q=usee"), UnorderedElementsAreArray(museums));
    EXPECT_THAT(search("?q=museum"), UnorderedElementsAreArray(museums)) << "the English descriptions too";
    EXPECT_THAT(search("?q=marche+mokolo"), ElementsAre("marche-mokolo"));
    const auto count = [this](const std::string& table) {
        return openDatabase()->withConnection(
            [&](db::Connection& c) { return c.query("SELECT COUNT(*) FROM " + table).at(0).integer(0); });
    };
    // One index row per seed place, so the rebuild added no duplicates.
    EXPECT_EQ(count("destination_search"), static_cast<std::int64_t>(seedPlaces().size()));

    openDatabase()->transaction(
        [](db::Connection& c) { c.exec("DELETE FROM destinations WHERE id = ?", {std::string("musee-afhemi")}); });
    // Deleting a place must also take its row out of the index.
    EXPECT_EQ(count("destination_search"), static_cast<std::int64_t>(seedPlaces().size()) - 1)
        << "a removed place leaves the index";
    EXPECT_THAT(search("?q=usee"), testing::Not(testing::Contains("musee-afhemi")));
}

// Online search must not depend on the database: the same ids in the same order on both.
TEST(CatalogueOnBothDatabasesTest, TheSameQueriesGiveTheSameIdsInTheSameOrder)
{
    ServerHarness sqlite;
    ServerHarness postgres;
    std::string whyNot;
    // SQLite must always be available; Postgres is skipped when it cannot be prepared.
    ASSERT_TRUE(sqlite.prepare(Backend::Sqlite, &whyNot)) << whyNot;
    if (!postgres.prepareSeeded(Backend::Postgres, &whyNot))
        GTEST_SKIP() << whyNot;
    sqlite.start();
    postgres.start();

    // Some entries append further parameters after the text with '&', so filters combined with
    // text are compared too.
    for (const std::string q : {"usee", "ound", "Yaound%C3%A9", "YAOUNDE", "MUS%C3%89E", "lac", "marche+mokolo",
                                "de+la", "national+mus", "mvog+mbi", "na", "a", "ba+na", "1", "de+la+palais",
                                "xyz", "musee+mokolo", "restaurant&max_price=5000", "e&category=hotel", "market",
                                "museum", "central+market", "mokolo+market"}) {
        const HttpAnswer onSqlite = sqlite.call("GET", "/destinations?q=" + q);
        const HttpAnswer onPostgres = postgres.call("GET", "/destinations?q=" + q);
        ASSERT_EQ(onSqlite.status, 200) << q << ": " << onSqlite.body;
        ASSERT_EQ(onPostgres.status, 200) << q << ": " << onPostgres.body;
        EXPECT_EQ(idsOf(onSqlite), idsOf(onPostgres)) << q;
    }
}

// Fragment search needs pg_trgm; a user who may not create it gets a migration that stops, says why
// and leaves the database as it was, never a server that searches some other way.
TEST(CatalogueMigrationTest, WithoutTheRightToCreatePgTrgmTheMigrationStopsAndSaysWhy)
{
    // The admin URL comes from the environment; without it the test is skipped.
    const char* adminUrl = std::getenv("KOLAVIA_TEST_PG_URL");
    if (!adminUrl || !*adminUrl)
        GTEST_SKIP() << "KOLAVIA_TEST_PG_URL is not set";
    // Named by this process only, never from outside input.
    const std::string name = "kolavia_plain_" + std::to_string(getpid()) + "_" + random_text::hex(4);
    const std::string databaseUrl = postgres_test_database::withDatabaseName(adminUrl, name);
    db::PostgresConnection admin(adminUrl);
    // Role and database share the generated name.
    admin.execScript("CREATE ROLE " + name + " LOGIN");
    admin.execScript("CREATE DATABASE " + name);
    // The destructor runs on every way out of the test, including a failed assertion or an
    // exception, dropping the database first (FORCE ends open sessions) and then the role; it
    // holds references, so admin and name are declared before it and outlive it.
    struct DropAtEnd
    {
        db::PostgresConnection& admin;
        const std::string& name;
        ~DropAtEnd()
        {
            admin.execScript("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
            admin.execScript("DROP ROLE IF EXISTS " + name);
        }
    } dropAtEnd{admin, name};
    // Connects as admin to the new database and lets the role create objects in public, so it can
    // make the migration's tables; the test expects CREATE EXTENSION pg_trgm still to fail for it.
    db::PostgresConnection(databaseUrl).execScript("GRANT CREATE ON SCHEMA public TO " + name);

    {
        // The inner scope closes this database before the check below; user=<name> is joined with
        // '?' or '&' depending on whether the URL already has parameters.
        const auto database = db::Database::open(
            databaseUrl + (databaseUrl.find('?') == std::string::npos ? "?" : "&") + "user=" + name, 1, 5000);
        try {
            db::migrate(*database);
            ADD_FAILURE() << "the migration went through without pg_trgm";
        } catch (const db::DatabaseError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("schema step 4 (fragment search) failed"));
            EXPECT_THAT(error.what(), testing::HasSubstr("CREATE EXTENSION pg_trgm"));
        }
    }
    // A missing schema_migrations table means no step of the migration stayed behind; Postgres
    // returns a boolean as the text "t".
    const db::Rows untouched =
        db::PostgresConnection(databaseUrl).query("SELECT to_regclass('schema_migrations') IS NULL", {});
    EXPECT_EQ(untouched.at(0).text(0), "t") << "no step is kept";
}

TEST_P(CatalogueTest, QuerySyntaxCharactersAreOnlyWordBreaks)
{
    // Characters that are syntax in full-text or LIKE queries, each put around musee or between
    // musee and national, must act only as word breaks.
    for (const std::string around : {"%22", "*", ":", ":*", "%26", "|", "!", "(", ")", "'", "%5C", "^", "-", "%2B",
                                     "%7B", "%7D", "%5B", "%5D", "~", "%3C-%3E", "%25", "_", "%3B", "%E2%80%99"}) {
        EXPECT_THAT(search("?q=" + around + "musee" + around), UnorderedElementsAreArray(museums)) << around;
        EXPECT_THAT(search("?q=musee" + around + "national"), ElementsAre("musee-national-yaounde")) << around;
    }
    const auto everything = search("");
    // A q made only of such characters, spaces or an emoji holds no word, so it must answer the
    // same as no q at all.
    for (const std::string only : {"%22", "*", "%22*%22", ":*", "%26%26", "()", "%20%20", "%F0%9F%98%80"})
        EXPECT_EQ(search("?q=" + only), everything) << "no word at all: " << only;
    // Operator words are searched as plain words, and since every word must match, each of these
    // queries is expected to find nothing.
    for (const std::string operators : {"NEAR(musee", "musee+OR+mokolo", "musee+AND+NOT+national", "musee+NOT"})
        EXPECT_THAT(search("?q=" + operators), ElementsAre()) << operators << " are words that match nothing";
}

TEST_P(CatalogueTest, TheRadiusIsGreatCircle)
{
    const auto& monument = seedPlace("monument-de-la-reunification");
    const auto& market = seedPlace("marche-central-yaounde");
    const double apart = referenceDistanceKm(monument.lat, monument.lng, market.lat, market.lng);
    // The two seed places are about 1.6908 km apart by the reference great-circle distance; the
    // radii below sit 2 m on either side of it.
    ASSERT_NEAR(apart, 1.6908, 0.001);
    const auto from = [&](double km) {
        return search("?user_lat=" + std::to_string(monument.lat) + "&user_lng=" + std::to_string(monument.lng)
                      + "&max_distance_km=" + std::to_string(km));
    };

    EXPECT_THAT(from(apart + 0.002), testing::Contains("marche-central-yaounde"));
    EXPECT_THAT(from(apart - 0.002), testing::Not(testing::Contains("marche-central-yaounde")));
    // A 1 m radius keeps only the place at the search point itself.
    EXPECT_THAT(from(0.001), ElementsAre("monument-de-la-reunification"));
    EXPECT_EQ(from(20000).size(), seedPlaces().size());
    // Across the Pacific, about 17916 km from Yaoundé: circles wider than a hemisphere.
    for (const double km : {17000.0, 17913.0, 17916.0, 17919.0, 18500.0}) {
        EXPECT_THAT(search("?user_lat=0&user_lng=-150&max_distance_km=" + std::to_string(km)),
                    UnorderedElementsAreArray(seedIdsWhere([&](const auto& p) { return within(p, 0, -150, km); })))
            << km;
    }
    EXPECT_THAT(search("?user_lat=0&user_lng=-150&max_distance_km=17916"), testing::Not(testing::IsEmpty()));
    // At 17916 km some places are inside and, with fewer than 83 results, some are outside, so the
    // boundary falls within the seed.
    EXPECT_THAT(search("?user_lat=0&user_lng=-150&max_distance_km=17916"), testing::SizeIs(testing::Lt(83u)));
}

TEST_P(CatalogueChangeTest, ARadiusAcrossTheAntimeridianOrAPoleFindsBothSides)
{
    // The two Fiji points are 0.1° of longitude apart across ±180, and the two pole points sit on
    // opposite meridians 0.05° from the pole.
    addPlace("fiji-east", -17.7, 179.95);
    addPlace("fiji-west", -17.7, -179.95);
    addPlace("north-pole-a", 89.95, 0);
    addPlace("north-pole-b", 89.95, 180);

    EXPECT_THAT(search("?user_lat=-17.7&user_lng=179.99&max_distance_km=30"),
                testing::UnorderedElementsAre("fiji-east", "fiji-west"));
    // Searching from −180 instead of 179.99 must find the same two places.
    EXPECT_THAT(search("?user_lat=-17.7&user_lng=-180&max_distance_km=30"),
                testing::UnorderedElementsAre("fiji-east", "fiji-west"));
    // At latitude 90 every longitude is the same point, so both pole places lie about 5.6 km away,
    // within 20 km.
    EXPECT_THAT(search("?user_lat=90&user_lng=45&max_distance_km=20"),
                testing::UnorderedElementsAre("north-pole-a", "north-pole-b"));
}

TEST_P(CatalogueTest, OnePlaceByIdIsTheSameRecordAsInTheList)
{
    const HttpAnswer list = call("GET", "/destinations?q=musee+national");
    const HttpAnswer one = call("GET", "/destinations/musee-national-yaounde");

    ASSERT_EQ(one.status, 200) << one.body;
    // The single-place answer must equal the list entry exactly, field for field.
    EXPECT_EQ(one.json(), resultsOf(list).at(0));
    EXPECT_EQ(call("GET", "/destinations/universite-de-yaounde-1").json().at("founded_year"), 1993);
}

TEST_P(CatalogueTest, AnUnknownIdIsNotFound)
{
    // A trailing space, other letter case, a NUL, invalid UTF-8, a quoted OR clause and a
    // 201-character id must each give the same 404 body.
    for (const std::string& id : std::vector<std::string>{"nope", "musee-national-yaounde%20", "MUSEE-NATIONAL-YAOUNDE", "%00", "%FF%FE",
                                 "a%27%20OR%20%271%27=%271", std::string(201, 'a')}) {
        const HttpAnswer answer = call("GET", "/destinations/" + id);
        EXPECT_EQ(answer.status, 404) << id;
        EXPECT_EQ(answer.body, R"({"detail":"Destination not found","code":"not_found"})") << id;
    }
}

TEST_P(CatalogueChangeTest, UploadedPhotosAreListedOldestFirst)
{
    openDatabase()->transaction([](db::Connection& c) {
        // Rows are inserted out of created_at order, so a listing by insertion order would fail.
        for (const auto& [id, path, at] : {std::tuple{"p2", "/media/uploads/b.jpg", 200},
                                           std::tuple{"p1", "/media/uploads/a.jpg", 100},
                                           std::tuple{"p3", "/media/uploads/c.jpg", 300}})
            c.exec("INSERT INTO destination_photos (id, destination_id, path, uploaded_by, created_at)"
                   " VALUES (?, 'mont-febe', ?, NULL, ?)",
                   {std::string(id), std::string(path), std::int64_t{at}});
    });
    const boost::json::array expected{"/media/uploads/a.jpg", "/media/uploads/b.jpg", "/media/uploads/c.jpg"};

    EXPECT_EQ(call("GET", "/destinations/mont-febe").json().at("images"), expected);
    // Search results must list the photos in the same created_at order as the single-place answer.
    EXPECT_EQ(resultsOf(call("GET", "/destinations?q=febe&category=nature")).at(0).at("images"), expected);
}
