/*
 * Checks the recommendations endpoint on both database backends, sharing one server per backend:
 * ranking by the user's interests, the reasons shown with each place, the popularity order used
 * when a user has no interests, the shape and order of results, and the limit parameter. Answers
 * are compared with the seed catalogue read by the test itself, so expected ranks come from the
 * same data the server loaded. Users are created through tokenOfNewUser with the interests each
 * test needs.
 */
#include "support/Catalogue.h"
#include "support/SharedServerTest.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>

using namespace catalogue_test;
using boost::json::array;
using testing::Contains;
using testing::HasSubstr;

namespace {

// Collects a result's reasons as strings; at() throws if the key is absent.
std::vector<std::string> reasonsOf(const boost::json::value& place)
{
    std::vector<std::string> reasons;
    for (const auto& reason : place.at("reasons").as_array())
        reasons.emplace_back(reason.as_string());
    return reasons;
}

// Gives the index of id, or the list's size when it is absent, so a missing place ranks after
// every listed one: absent from 50 ids gives 50.
std::ptrdiff_t rankOf(const std::vector<std::string>& ids, const std::string& id)
{
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? static_cast<std::ptrdiff_t>(ids.size()) : it - ids.begin();
}

} // namespace

// Each test signs up users of its own and reads only their data and the seed: one server for the suite.
class RecommendationsTest : public SharedServerTest
{
protected:
    HttpAnswer recommendationsFor(const std::string& token, const std::string& query = "")
    {
        // Expects 200 here so each caller can read results without checking the status itself.
        const HttpAnswer answer = call("GET", "/recommendations" + query, std::nullopt, token);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer;
    }
};

// Every test runs once per backend; backendName labels the two instances.
INSTANTIATE_TEST_SUITE_P(Shared, RecommendationsTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(RecommendationsTest, FollowTheUsersInterests)
{
    const std::string culture = tokenOfNewUser("culture@example.cm", array{"culture"});
    const std::string nightlife = tokenOfNewUser("night@example.cm", array{"nightlife"});

    // The largest accepted limit, 50, gives the longest lists for comparing ranks.
    const HttpAnswer forCulture = recommendationsFor(culture, "?limit=50");
    const HttpAnswer forNightlife = recommendationsFor(nightlife, "?limit=50");
    const auto cultureResults = resultsOf(forCulture);
    const auto cultureIds = idsOf(forCulture);
    const auto nightlifeIds = idsOf(forNightlife);

    // The first five places for a culture user must be museums or attractions, each naming the
    // matched interest.
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& place = cultureResults.at(i);
        EXPECT_THAT((std::vector<std::string>{"museum", "attraction"}),
                    Contains(std::string(place.at("category").as_string())))
            << place.at("id");
        EXPECT_THAT(reasonsOf(place), Contains("Matches your interest: Culture")) << place.at("id");
    }
    // Each culture landmark must rank higher for the culture user than for the nightlife user, and
    // the reverse for the nightlife places.
    for (const std::string id : {"musee-national-yaounde", "monument-de-la-reunification", "musee-de-la-blackitude"})
        EXPECT_LT(rankOf(cultureIds, id), rankOf(nightlifeIds, id)) << id;
    for (const std::string id : {"carrefour-bastos", "canalolympia-yaounde"})
        EXPECT_LT(rankOf(nightlifeIds, id), rankOf(cultureIds, id)) << id;
    const auto bar = resultsOf(forNightlife).at(static_cast<std::size_t>(rankOf(nightlifeIds, "carrefour-bastos")));
    EXPECT_THAT(reasonsOf(bar), Contains("Matches your interest: Nightlife"));
}

TEST_P(RecommendationsTest, EachInterestMatchedCountsAndIsNamed)
{
    const std::string token = tokenOfNewUser("ada@example.cm", array{"wildlife", "family", "nature"});

    const HttpAnswer answer = recommendationsFor(token);

    const auto first = resultsOf(answer).at(0);
    // The first result must be the zoo, with at least the wildlife and nature reasons among its
    // reasons.
    EXPECT_EQ(first.at("id"), "parc-zoo-botanique-mvog-betsi");
    EXPECT_THAT(reasonsOf(first), testing::IsSupersetOf({"Matches your interest: Wildlife",
                                                         "Matches your interest: Nature"}));
}

TEST_P(RecommendationsTest, WithoutInterestsTheMostPopularPlacesComeWithAReason)
{
    const std::string token = tokenOfNewUser("ada@example.cm");

    const HttpAnswer answer = recommendationsFor(token);

    const auto ids = idsOf(answer);
    // Without a limit the answer holds 10 places.
    ASSERT_EQ(ids.size(), 10u);
    std::vector<const DestinationRecord*> popular;
    for (const auto& place : seedPlaces())
        popular.push_back(&place);
    // Swapping a and b only on popularity sorts it in descending order, while name and id stay
    // ascending: popularity 90 comes before 80, and at equal popularity name A comes before B.
    std::sort(popular.begin(), popular.end(), [](const auto* a, const auto* b) {
        return std::tie(b->popularity, a->name, a->id) < std::tie(a->popularity, b->name, b->id);
    });
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], popular[i]->id) << i;
    for (const auto& place : resultsOf(answer))
        EXPECT_THAT(reasonsOf(place), testing::ElementsAre("Loved by the people of Yaoundé")) << place.at("id");
}

TEST_P(RecommendationsTest, ResultsAreDestinationsWithAScoreAndReasonsBestFirst)
{
    const std::string token = tokenOfNewUser("ada@example.cm", array{"food", "relax", "luxury"});

    const HttpAnswer answer = recommendationsFor(token, "?limit=50");

    const auto results = resultsOf(answer);
    ASSERT_EQ(results.size(), 50u);
    // Key order matters: each result must list the destination keys in the same order, followed by
    // score and reasons.
    std::vector<std::string> expectedKeys = destinationKeys();
    expectedKeys.insert(expectedKeys.end(), {"score", "reasons"});
    // Starting above any score expected, each score must be no greater than the one before, so
    // results come best first.
    double previous = 1e9;
    for (const auto& place : results) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : place.as_object())
            keys.emplace_back(key);
        EXPECT_EQ(keys, expectedKeys);
        const double score = place.at("score").to_number<double>();
        EXPECT_LE(score, previous) << place.at("id");
        previous = score;
        EXPECT_FALSE(place.at("reasons").as_array().empty()) << place.at("id");
    }
    const auto ids = idsOf(answer);
    // A smaller limit must return a prefix of the longer list, so the limit cuts the ordering
    // without changing it.
    EXPECT_EQ(idsOf(recommendationsFor(token, "?limit=3")), std::vector<std::string>(ids.begin(), ids.begin() + 3));
}

TEST_P(RecommendationsTest, NeedASignedInUserAndASensibleLimit)
{
    const HttpAnswer anonymous = call("GET", "/recommendations");
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(anonymous.detail(), "Not authenticated");

    const std::string token = tokenOfNewUser("ada@example.cm");
    // Zero, 51, a negative, a word, an empty value and a fraction are all refused with the same
    // 422 message; 1 and 50, the bounds, are accepted.
    for (const std::string limit : {"0", "51", "-1", "ten", "", "2.5"}) {
        const HttpAnswer answer = call("GET", "/recommendations?limit=" + limit, std::nullopt, token);
        EXPECT_EQ(answer.status, 422) << limit;
        EXPECT_EQ(answer.detail(), "Query parameter 'limit' must be an integer from 1 to 50") << limit;
    }
    EXPECT_EQ(idsOf(recommendationsFor(token, "?limit=1")).size(), 1u);
    EXPECT_EQ(idsOf(recommendationsFor(token, "?limit=50")).size(), 50u);
}
