#include "support/Catalogue.h"
#include "support/ServerHarness.h"

#include "db/DestinationStore.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <set>

using namespace catalogue_test;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

std::vector<std::string> seedIdsWhere(const std::function<bool(const DestinationRecord&)>& keep)
{
    std::vector<const DestinationRecord*> kept;
    for (const auto& place : seedPlaces()) {
        if (keep(place))
            kept.push_back(&place);
    }
    std::sort(kept.begin(), kept.end(), [](const DestinationRecord* a, const DestinationRecord* b) {
        return std::tie(b->popularity, a->name, a->id) < std::tie(a->popularity, b->name, b->id);
    });
    std::vector<std::string> ids;
    for (const auto* place : kept)
        ids.push_back(place->id);
    return ids;
}

bool within(const DestinationRecord& place, double lat, double lng, double km)
{
    return referenceDistanceKm(lat, lng, place.lat, place.lng) <= km;
}

const std::vector<std::string> museums{"musee-national-yaounde", "musee-d-art-negre-mont-febe",
                                       "musee-de-la-blackitude", "musee-afhemi"};

} // namespace

class CatalogueTest : public BackendTest
{
protected:
    std::vector<std::string> search(const std::string& query)
    {
        const HttpAnswer answer = call("GET", "/destinations" + query);
        EXPECT_EQ(answer.status, 200) << query << ": " << answer.body;
        return answer.status == 200 ? idsOf(answer) : std::vector<std::string>{};
    }

    void addPlace(const std::string& id, double lat, double lng)
    {
        DestinationRecord place;
        place.id = id;
        place.name = "Fixture " + id;
        place.category = "nature";
        place.lat = lat;
        place.lng = lng;
        openDatabase()->transaction([&](db::Connection& c) { DestinationStore(c).insert(place, 0); });
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(CatalogueTest, WithoutFiltersTheWholeCatalogueComesByPopularityThenName)
{
    const HttpAnswer answer = call("GET", "/destinations");

    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(idsOf(answer), seedIdsWhere([](const auto&) { return true; }));
    const boost::json::object first = resultsOf(answer).at(0).as_object();
    std::vector<std::string> keys;
    for (const auto& [key, value] : first)
        keys.emplace_back(key);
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
    EXPECT_THAT(search("?q=marche&category=market&min_price=3500&max_price=4000&user_lat=3.87&user_lng=11.51"
                       "&max_distance_km=3"),
                UnorderedElementsAreArray(seedIdsWhere([](const auto& p) {
                    return p.category == "market" && p.name.starts_with("Marché") && p.avgPriceFcfa >= 3500
                        && p.avgPriceFcfa <= 4000 && within(p, 3.87, 11.51, 3);
                })));
}

TEST_P(CatalogueTest, TextIgnoresCaseAndAccents)
{
    for (const std::string q : {"musee", "MUSÉE", "Musée", "mus%C3%A9e", "muse%CC%81e", "MUSEE"})
        EXPECT_THAT(search("?q=" + q), UnorderedElementsAreArray(museums)) << q;

    const auto yaounde = seedIdsWhere([](const auto& p) {
        std::string text = p.name + " " + p.quartier + " " + p.description;
        for (const auto& tag : p.tags)
            text += " " + tag;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text.find("yaound") != std::string::npos;
    });
    ASSERT_GT(yaounde.size(), 30u);
    EXPECT_THAT(search("?q=yaounde"), UnorderedElementsAreArray(yaounde));
    EXPECT_THAT(search("?q=YAOUND%C3%89"), UnorderedElementsAreArray(yaounde));
}

TEST_P(CatalogueTest, EachWordMatchesTheStartOfAWordAndAllWordsMustMatch)
{
    EXPECT_THAT(search("?q=yaound"), testing::SizeIs(search("?q=yaounde").size())) << "a prefix finds the word";
    EXPECT_THAT(search("?q=mus"), testing::IsSupersetOf(museums));
    EXPECT_THAT(search("?q=usee"), testing::Not(testing::Contains("musee-national-yaounde")))
        << "only the start of a word";

    const auto lac = search("?q=lac");
    EXPECT_THAT(lac, testing::IsSupersetOf({"lac-municipal-yaounde", "musee-national-yaounde"}));
    EXPECT_THAT(lac, testing::Not(testing::Contains("djeuga-palace"))) << "\"Palace\" holds lac, not at its start";

    EXPECT_THAT(search("?q=musee+national"), ElementsAre("musee-national-yaounde"));
    EXPECT_THAT(search("?q=national%20mus"), ElementsAre("musee-national-yaounde"));
    EXPECT_THAT(search("?q=marche+mokolo"), ElementsAre("marche-mokolo"));
    EXPECT_THAT(search("?q=musee+mokolo"), ElementsAre());
    EXPECT_THAT(search("?q=tsinga"), testing::Contains("monument-de-la-reunification")) << "quartier";
    EXPECT_THAT(search("?q=faune"), testing::Contains("parc-zoo-botanique-mvog-betsi")) << "tag";
}

TEST_P(CatalogueTest, AWordInTheNameRanksAboveTheSameWordElsewhere)
{
    const auto national = search("?q=national");

    ASSERT_GE(national.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(national.begin(), national.begin() + 2),
                testing::UnorderedElementsAre("musee-national-yaounde", "assemblee-nationale-ngoa-ekelle"));
}

TEST_P(CatalogueTest, QuerySyntaxCharactersAreOnlyWordBreaks)
{
    for (const std::string around : {"%22", "*", ":", ":*", "%26", "|", "!", "(", ")", "'", "%5C", "^", "-", "%2B",
                                     "%7B", "%7D", "%5B", "%5D", "~", "%3C-%3E", "%25", "_", "%3B", "%E2%80%99"}) {
        EXPECT_THAT(search("?q=" + around + "musee" + around), UnorderedElementsAreArray(museums)) << around;
        EXPECT_THAT(search("?q=musee" + around + "national"), ElementsAre("musee-national-yaounde")) << around;
    }
    const auto everything = search("");
    for (const std::string only : {"%22", "*", "%22*%22", ":*", "%26%26", "()", "%20%20", "%F0%9F%98%80"})
        EXPECT_EQ(search("?q=" + only), everything) << "no word at all: " << only;
    for (const std::string operators : {"NEAR(musee", "musee+OR+mokolo", "musee+AND+NOT+national", "musee+NOT"})
        EXPECT_THAT(search("?q=" + operators), ElementsAre()) << operators << " are words that match nothing";
}

TEST_P(CatalogueTest, TheRadiusIsGreatCircle)
{
    const auto& monument = seedPlace("monument-de-la-reunification");
    const auto& market = seedPlace("marche-central-yaounde");
    const double apart = referenceDistanceKm(monument.lat, monument.lng, market.lat, market.lng);
    ASSERT_NEAR(apart, 2.3736, 0.001);
    const auto from = [&](double km) {
        return search("?user_lat=" + std::to_string(monument.lat) + "&user_lng=" + std::to_string(monument.lng)
                      + "&max_distance_km=" + std::to_string(km));
    };

    EXPECT_THAT(from(apart + 0.002), testing::Contains("marche-central-yaounde"));
    EXPECT_THAT(from(apart - 0.002), testing::Not(testing::Contains("marche-central-yaounde")));
    EXPECT_THAT(from(0.001), ElementsAre("monument-de-la-reunification"));
    EXPECT_EQ(from(20000).size(), seedPlaces().size());
    // Across the Pacific, about 17916 km from Yaoundé: circles wider than a hemisphere.
    for (const double km : {17000.0, 17913.0, 17916.0, 17919.0, 18500.0}) {
        EXPECT_THAT(search("?user_lat=0&user_lng=-150&max_distance_km=" + std::to_string(km)),
                    UnorderedElementsAreArray(seedIdsWhere([&](const auto& p) { return within(p, 0, -150, km); })))
            << km;
    }
    EXPECT_THAT(search("?user_lat=0&user_lng=-150&max_distance_km=17916"), testing::Not(testing::IsEmpty()));
    EXPECT_THAT(search("?user_lat=0&user_lng=-150&max_distance_km=17916"), testing::SizeIs(testing::Lt(83u)));
}

TEST_P(CatalogueTest, ARadiusAcrossTheAntimeridianOrAPoleFindsBothSides)
{
    addPlace("fiji-east", -17.7, 179.95);
    addPlace("fiji-west", -17.7, -179.95);
    addPlace("north-pole-a", 89.95, 0);
    addPlace("north-pole-b", 89.95, 180);

    EXPECT_THAT(search("?user_lat=-17.7&user_lng=179.99&max_distance_km=30"),
                testing::UnorderedElementsAre("fiji-east", "fiji-west"));
    EXPECT_THAT(search("?user_lat=-17.7&user_lng=-180&max_distance_km=30"),
                testing::UnorderedElementsAre("fiji-east", "fiji-west"));
    EXPECT_THAT(search("?user_lat=90&user_lng=45&max_distance_km=20"),
                testing::UnorderedElementsAre("north-pole-a", "north-pole-b"));
}

TEST_P(CatalogueTest, OnePlaceByIdIsTheSameRecordAsInTheList)
{
    const HttpAnswer list = call("GET", "/destinations?q=musee+national");
    const HttpAnswer one = call("GET", "/destinations/musee-national-yaounde");

    ASSERT_EQ(one.status, 200) << one.body;
    EXPECT_EQ(one.json(), resultsOf(list).at(0));
    EXPECT_EQ(call("GET", "/destinations/universite-de-yaounde-1").json().at("founded_year"), 1993);
}

TEST_P(CatalogueTest, AnUnknownIdIsNotFound)
{
    for (const std::string& id : std::vector<std::string>{"nope", "musee-national-yaounde%20", "MUSEE-NATIONAL-YAOUNDE", "%00", "%FF%FE",
                                 "a%27%20OR%20%271%27=%271", std::string(201, 'a')}) {
        const HttpAnswer answer = call("GET", "/destinations/" + id);
        EXPECT_EQ(answer.status, 404) << id;
        EXPECT_EQ(answer.body, R"({"detail":"Destination not found"})") << id;
    }
}

TEST_P(CatalogueTest, UploadedPhotosAreListedOldestFirst)
{
    openDatabase()->transaction([](db::Connection& c) {
        for (const auto& [id, path, at] : {std::tuple{"p2", "/media/uploads/b.jpg", 200},
                                           std::tuple{"p1", "/media/uploads/a.jpg", 100},
                                           std::tuple{"p3", "/media/uploads/c.jpg", 300}})
            c.exec("INSERT INTO destination_photos (id, destination_id, path, uploaded_by, created_at)"
                   " VALUES (?, 'mont-febe', ?, NULL, ?)",
                   {std::string(id), std::string(path), std::int64_t{at}});
    });
    const boost::json::array expected{"/media/uploads/a.jpg", "/media/uploads/b.jpg", "/media/uploads/c.jpg"};

    EXPECT_EQ(call("GET", "/destinations/mont-febe").json().at("images"), expected);
    EXPECT_EQ(resultsOf(call("GET", "/destinations?q=febe&category=nature")).at(0).at("images"), expected);
}
