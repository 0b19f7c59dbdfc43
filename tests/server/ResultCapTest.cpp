/*
 * Checks that the catalogue caps in the server settings limit search results and the candidates
 * scored for recommendations. Each test first records the uncapped answers, then restarts the same
 * SQLite server with lower limits and compares the two.
 */
#include "support/Catalogue.h"
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <map>

using catalogue_test::idsOf;

namespace {

// The test asserts that each of these searches finds more than three places, so a cap of three
// visibly cuts them.
const std::vector<std::string> searches = {
    "/destinations",
    "/destinations?category=market",
    "/destinations?q=ma",
    "/destinations?user_lat=3.8480&user_lng=11.5021",
};

constexpr std::size_t recommendationsAsked = 10;
// Built from recommendationsAsked so the query and the size check agree.
const std::string recommendationsTarget = "/recommendations?limit=" + std::to_string(recommendationsAsked);

} // namespace

// The caps are lowered through the settings, and each capped answer is compared with the same server's
// answer without the cap.
class ResultCapTest : public SqliteServerTest
{
protected:
    // The settings are changed between stop and start so the next server starts with the new
    // limits.
    void restartWith(const CatalogueLimits& limits)
    {
        stop();
        settings.catalogue = limits;
        start();
    }

    std::map<std::string, std::vector<std::string>> answersTo(const std::vector<std::string>& targets)
    {
        std::map<std::string, std::vector<std::string>> ids;
        for (const std::string& target : targets) {
            const HttpAnswer answer = call("GET", target);
            EXPECT_EQ(answer.status, 200) << target << ": " << answer.body;
            ids[target] = idsOf(answer);
        }
        return ids;
    }

    // Recommended places outside the most popular ones: only the interest-matching candidates bring them in.
    std::vector<std::string> recommendedBeyondThePopular()
    {
        // A user without interests gets the popularity ranking. The counter gives every call new
        // addresses, across calls and restarts alike.
        const auto popular = idsOf(call("GET", recommendationsTarget, std::nullopt,
                                        tokenOfNewUser("nobody-" + std::to_string(++m_users) + "@x.cm")));
        EXPECT_EQ(popular.size(), recommendationsAsked);
        const auto shopper = idsOf(call("GET", recommendationsTarget, std::nullopt,
                                        tokenOfNewUser("shopper-" + std::to_string(++m_users) + "@x.cm",
                                                       boost::json::array{"shopping"})));
        // Keeps the shopper's results that are not in the popular list, in the shopper's order.
        std::vector<std::string> beyond;
        for (const std::string& id : shopper) {
            if (std::find(popular.begin(), popular.end(), id) == popular.end())
                beyond.push_back(id);
        }
        return beyond;
    }

private:
    int m_users = 0;
};

TEST_F(ResultCapTest, ASearchAnswersAtMostTheCapTakenFromTheTopOfItsOrder)
{
    const auto whole = answersTo(searches);
    CatalogueLimits capped;
    capped.maxResults = 3;
    restartWith(capped);
    const auto cut = answersTo(searches);

    for (const std::string& target : searches) {
        ASSERT_GT(whole.at(target).size(), capped.maxResults) << target << " must find more than the cap";
        const auto& all = whole.at(target);
        // The capped answer must equal the first maxResults ids of the uncapped one, here the top
        // 3.
        const std::vector<std::string> top(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(capped.maxResults));
        EXPECT_EQ(cut.at(target), top) << target;
    }
}

TEST_F(ResultCapTest, OnlyTheCappedNumberOfMatchingPlacesIsScoredForRecommendations)
{
    const auto uncapped = recommendedBeyondThePopular();
    ASSERT_GT(uncapped.size(), 2u) << "the interest must bring in more places than the cap lets through";

    CatalogueLimits capped;
    capped.recommendationCandidates = 2;
    restartWith(capped);
    const auto cut = recommendedBeyondThePopular();

    // With 2 candidates scored, at most 2 places beyond the popular ones can appear.
    EXPECT_LE(cut.size(), capped.recommendationCandidates);
}
