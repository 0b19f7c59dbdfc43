/*
 * Checks the /destinations/{id}/nearby endpoint against the seed catalogue, on one server shared
 * by the suite, for both backends. expectedNear works out the answer from the seed with the
 * reference distance, so each case compares the server's ids, their order and distance_km with a
 * calculation made apart from it. Other tests check that a result carries the same keys and values
 * as the place's own record plus distance_km. They also check that out-of-range parameters get 422
 * with a fixed detail and that unknown ids get 404.
 */
#include "support/Catalogue.h"
#include "support/SharedServerTest.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <tuple>

using namespace catalogue_test;

namespace {

// The places within `km` of the place, itself left out, nearest first then by id: the rule, worked out
// from the seed apart from the server.
std::vector<std::pair<std::string, double>> expectedNear(const std::string& id, double km, std::size_t limit)
{
    const DestinationRecord& centre = seedPlace(id);
    std::vector<std::pair<double, std::string>> near;
    for (const DestinationRecord& place : seedPlaces()) {
        const double distance = referenceDistanceKm(centre.lat, centre.lng, place.lat, place.lng);
        // The centre is left out by id rather than by zero distance, so another place at the same
        // coordinates would still be listed; the radius counts as inside.
        if (place.id != id && distance <= km)
            near.emplace_back(distance, place.id);
    }
    // Sorting the pairs on distance and then id puts the nearest first and breaks ties by id, the
    // order the server must return.
    std::sort(near.begin(), near.end());
    std::vector<std::pair<std::string, double>> kept;
    // The limit is applied only after sorting, so a limit of 6 keeps the six nearest of all places
    // in range; each pair is turned round to id then distance.
    for (std::size_t i = 0; i < near.size() && i < limit; ++i)
        kept.emplace_back(near[i].second, near[i].first);
    return kept;
}

} // namespace

// Reads the seed only: one server for the suite.
class NearbyTest : public SharedServerTest
{
};

INSTANTIATE_TEST_SUITE_P(Shared, NearbyTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(NearbyTest, PlacesWithinTheRadiusComeNearestFirstWithoutThePlaceItself)
{
    struct Case
    {
        std::string id;
        std::string query;
        double km;
        std::size_t limit;
        std::size_t expectedCount;   // so that each case shows what cuts the list
    };
    // km and limit repeat what the query sets, or 3 km and 6 where it sets nothing, so that the
    // local calculation uses the same bounds as the server.
    const std::vector<Case> cases{
        {"boulevard-du-20-mai", "", 3.0, 6, 6},                       // the defaults; the limit cuts
        {"mont-febe", "", 3.0, 6, 5},                                 // the radius cuts
        {"mont-febe", "?max_km=1&limit=50", 1, 50, 1},
        {"boulevard-du-20-mai", "?max_km=50&limit=50", 50, 50, 50},   // every other place is within 50 km
        {"monument-de-la-reunification", "?max_km=0.5", 0.5, 6, 0},   // its nearest is 502 m away
    };
    for (const Case& c : cases) {
        const std::string target = "/destinations/" + c.id + "/nearby" + c.query;
        const HttpAnswer answer = call("GET", target);
        ASSERT_EQ(answer.status, 200) << target << ": " << answer.body;

        const auto expected = expectedNear(c.id, c.km, c.limit);
        // Checks the case itself, so a change to the seed that moves the counts is reported here
        // rather than as a mismatch of ids.
        EXPECT_EQ(expected.size(), c.expectedCount) << target;
        const boost::json::array results = resultsOf(answer);
        ASSERT_EQ(idsOf(answer).size(), expected.size()) << target;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& place = results[i].as_object();
            EXPECT_EQ(std::string(place.at("id").as_string()), expected[i].first) << target << " #" << i;
            // A tolerance of 1e-9 km, about a micrometre, means the server's distances must agree
            // with the reference formula, not just come close.
            EXPECT_NEAR(place.at("distance_km").as_double(), expected[i].second, 1e-9) << target << " #" << i;
        }
    }
}

TEST_P(NearbyTest, AResultIsThePlaceRecordWithItsDistance)
{
    const HttpAnswer answer = call("GET", "/destinations/mont-febe/nearby?limit=1");
    ASSERT_EQ(answer.status, 200) << answer.body;
    const boost::json::array results = resultsOf(answer);
    const auto& place = results.at(0).as_object();

    std::vector<std::string> keys;
    // Iterating a boost::json::object keeps its member order, so the comparison also requires the
    // record's keys in their usual order with distance_km last.
    for (const auto& [key, value] : place)
        keys.emplace_back(key);
    std::vector<std::string> expected = destinationKeys();
    expected.emplace_back("distance_km");
    EXPECT_EQ(keys, expected);
    // Fetching the same place on its own must give equal values for every record key.
    const HttpAnswer same = call("GET", "/destinations/" + std::string(place.at("id").as_string()));
    for (const std::string& key : destinationKeys())
        EXPECT_EQ(place.at(key), same.json().at(key)) << key;
}

TEST_P(NearbyTest, InvalidParametersAreRefusedAndUnknownPlacesAreNotFound)
{
    const std::string limitDetail = "Query parameter 'limit' must be an integer from 1 to 50";
    const std::string distanceDetail = "Query parameter 'max_km' must be a number greater than 0 and at most 50";
    // limit takes only whole numbers from 1 to 50, and max_km only finite numbers above 0 up to
    // 50; 1e400, beyond a double's range, is refused like inf. The last two rows accept values at
    // the bounds with an empty detail.
    const std::vector<std::tuple<std::string, int, std::string>> cases{
        {"?limit=0", 422, limitDetail},
        {"?limit=51", 422, limitDetail},
        {"?limit=-3", 422, limitDetail},
        {"?limit=2.5", 422, limitDetail},
        {"?limit=six", 422, limitDetail},
        {"?limit=", 422, limitDetail},
        {"?max_km=0", 422, distanceDetail},
        {"?max_km=-1", 422, distanceDetail},
        {"?max_km=50.001", 422, distanceDetail},
        {"?max_km=nan", 422, distanceDetail},
        {"?max_km=inf", 422, distanceDetail},
        {"?max_km=1e400", 422, distanceDetail},
        {"?max_km=", 422, distanceDetail},
        {"?limit=50&max_km=50", 200, ""},
        {"?limit=1&max_km=0.001", 200, ""},
    };
    for (const auto& [query, status, detail] : cases) {
        const HttpAnswer answer = call("GET", "/destinations/mont-febe/nearby" + query);
        EXPECT_EQ(answer.status, status) << query << ": " << answer.body;
        EXPECT_EQ(answer.detail(), detail) << query;
    }

    // A NUL given as %00 and a 300-character id both give 404 rather than a validation error.
    for (const std::string& id : std::vector<std::string>{"no-such-place", "%00", std::string(300, 'x')}) {
        const HttpAnswer answer = call("GET", "/destinations/" + id + "/nearby");
        EXPECT_EQ(answer.status, 404) << id;
        EXPECT_EQ(answer.detail(), "Destination not found") << id;
    }
}
