/*
 * Checks that place texts follow the reader's Accept-Language, on one server shared by the suite,
 * for both backends. get sends a request in one reader's language and requires 200 and a Vary:
 * Accept-Language header. expectResultsIn then compares each result's texts with textsShown for
 * that place and language. The tests cover every seed place for each language case, the nearby and
 * recommendation lists, and search. For search, expectedSearch works out the ranking from the
 * seed, so English words are held to the same scoring as French ones.
 */
#include "support/Catalogue.h"
#include "support/LanguageCases.h"
#include "support/SharedServerTest.h"

#include "core/SearchText.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace catalogue_test;
using testing::ElementsAreArray;
using testing::IsSupersetOf;
using testing::UnorderedElementsAreArray;

namespace {

// The seed places holding every word of the query as a fragment of their folded name, quartier, tags
// or descriptions, in the order of the rule: a word scores 8 in the name, 4 in the quartier, 2 in a tag,
// else 1 (either description); then popularity, name and id. Worked out apart from the SQL.
std::vector<std::string> expectedSearch(const std::string& query)
{
    // Words are matched as plain substrings of folded text, so a fragment such as "useu" counts as
    // found.
    const auto words = search_text::words(query);
    std::vector<std::pair<int, const DestinationRecord*>> found;
    for (const DestinationRecord& place : seedPlaces()) {
        std::string tags;
        for (const std::string& tag : place.tags)
            tags += search_text::fold(tag) + " ";
        // Both the French and the English descriptions are searched whatever the reader's
        // language; a place without English text adds only an empty string.
        const std::string descriptions =
            search_text::fold(place.description) + " " + search_text::fold(place.descriptionEn.value_or(""));
        int score = 0;
        bool all = true;
        for (const std::string& word : words) {
            const auto holds = [&](const std::string& text) { return text.find(word) != std::string::npos; };
            // Each word scores once, at the best field it appears in: "central market" with
            // "central" in a name (8) and "market" only in a description (1) scores 9.
            if (holds(search_text::fold(place.name)))
                score += 8;
            else if (holds(search_text::fold(place.quartier)))
                score += 4;
            else if (holds(tags))
                score += 2;
            else if (holds(descriptions))
                score += 1;
            else
                all = false;
        }
        // A place missing any one word is dropped, however high its other words score.
        if (all)
            found.emplace_back(score, &place);
    }
    // The comparator swaps a and b for score and popularity, so those sort descending, and keeps
    // them in order for name and id, so those sort ascending.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(b.first, b.second->popularity, a.second->name, a.second->id)
             < std::tie(a.first, a.second->popularity, b.second->name, b.second->id);
    });
    std::vector<std::string> ids;
    for (const auto& [score, place] : found)
        ids.push_back(place->id);
    return ids;
}

const LanguageCase& caseNamed(const std::string& name)
{
    const auto& cases = requestLanguageCases();
    // The result is dereferenced directly, so the name must be one of requestLanguageCases.
    return *std::find_if(cases.begin(), cases.end(), [&](const LanguageCase& c) { return c.name == name; });
}

std::vector<std::string> seedIdsOfCategory(const std::string& category)
{
    std::vector<std::string> ids;
    for (const DestinationRecord& place : seedPlaces()) {
        if (place.category == category)
            ids.push_back(place.id);
    }
    return ids;
}

} // namespace

// Reads the seed, as a first start loads it, and accounts of its own: one server for the suite.
class PlaceLanguageTest : public SharedServerTest
{
protected:
    HttpAnswer get(const LanguageCase& reader, const std::string& target, const std::string& token = {}) const
    {
        HttpAnswer answer = server().getIn(reader.acceptLanguage, target, token);
        EXPECT_EQ(answer.status, 200) << reader.name << ", " << target << ": " << answer.body;
        EXPECT_EQ(answer.header("vary"), "Accept-Language") << reader.name << ", " << target;
        return answer;
    }

    // Every place of the answer's results shows the texts the reader asked for.
    void expectResultsIn(const LanguageCase& reader, const HttpAnswer& answer, const std::string& target) const
    {
        // get has already reported a failed request, so its results are not checked again.
        if (answer.status != 200)
            return;
        // An empty list would pass the loop below without checking anything, so at least one
        // result is required.
        ASSERT_FALSE(resultsOf(answer).empty()) << target;
        for (const auto& place : resultsOf(answer)) {
            const std::string id(place.at("id").as_string());
            EXPECT_EQ(textsOf(place), textsShown(seedPlace(id), reader.language))
                << reader.name << ", " << target << ": " << id;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Shared, PlaceLanguageTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(PlaceLanguageTest, EverySeedPlaceAnswersItsTextsInTheReadersLanguage)
{
    for (const LanguageCase& reader : requestLanguageCases()) {
        // A listing with no query must return every seed place.
        const HttpAnswer all = get(reader, "/destinations");
        EXPECT_EQ(resultsOf(all).size(), seedPlaces().size()) << reader.name;
        expectResultsIn(reader, all, "/destinations");
    }
    const auto textsFor = [&](const LanguageCase& reader, const DestinationRecord& place) {
        const HttpAnswer one = get(reader, "/destinations/" + place.id);
        // A failed fetch yields an empty object, so the comparisons below fail instead of reading
        // a body that is not there.
        return one.status == 200 ? textsOf(one.json()) : boost::json::object{};
    };
    const LanguageCase& english = caseNamed("english");
    const LanguageCase& french = caseNamed("french");
    const LanguageCase& noHeader = caseNamed("absent");
    for (const DestinationRecord& place : seedPlaces()) {
        const boost::json::object inEnglish = textsFor(english, place);
        const boost::json::object inFrench = textsFor(french, place);
        EXPECT_EQ(inEnglish, textsShown(place, Language::english)) << place.id;
        EXPECT_EQ(inFrench, textsShown(place, Language::french)) << place.id;
        EXPECT_EQ(textsFor(noHeader, place), inFrench) << place.id;
        // None missing: a place without its English text would answer the French one.
        EXPECT_NE(inEnglish.at("description"), inFrench.at("description")) << place.id;
        EXPECT_NE(inEnglish.at("best_time"), inFrench.at("best_time")) << place.id;
        // History is optional in the seed, so it is compared only where the place has one.
        if (place.history) {
            EXPECT_NE(inEnglish.at("history"), inFrench.at("history")) << place.id;
        }
    }
}

TEST_P(PlaceLanguageTest, NearbyPlacesAndRecommendationsFollowTheReadersLanguage)
{
    // The preferences and the limits of 50 keep the recommendation and nearby lists non-empty,
    // which expectResultsIn requires.
    const std::string token = tokenOfNewUser("polyglotte@example.cm", boost::json::array{"history", "shopping"});
    for (const LanguageCase& reader : requestLanguageCases()) {
        for (const std::string target : {"/destinations/boulevard-du-20-mai/nearby?max_km=50&limit=50",
                                         "/recommendations?limit=50"})
            expectResultsIn(reader, get(reader, target, token), target);
    }
}

TEST_P(PlaceLanguageTest, EnglishWordsFindPlacesByTheRulesOfFrenchOnes)
{
    const std::vector<std::string> museums{"musee-national-yaounde", "monastere-benedictin-mont-febe",
                                           "musee-de-la-blackitude", "musee-afhemi"};
    const auto search = [&](const LanguageCase& reader, const std::string& query) {
        return idsOf(get(reader, "/destinations?q=" + query));
    };
    for (const LanguageCase& reader : requestLanguageCases()) {
        // "museum" must find exactly these four places for every reader, and "market" at least
        // every place of the market category.
        EXPECT_THAT(search(reader, "museum"), UnorderedElementsAreArray(museums)) << reader.name;
        EXPECT_THAT(search(reader, "market"), IsSupersetOf(seedIdsOfCategory("market"))) << reader.name;
    }

    struct Case
    {
        std::string query;
        std::string bestFirst;   // "" when no place leads
    };
    const Case cases[] = {
        {"market", ""},
        {"museum", ""},
        {"MARKETS", ""},
        {"useu", ""},
        {"central+market", "marche-central-yaounde"},   // "central" in the name outranks the descriptions
        {"mokolo+market", "marche-mokolo"},             // a French name and an English description
        {"museum+mokolo", ""},                          // every word must match
        {"ma", ""},                                     // short words are looked for in the texts
    };
    for (const Case& c : cases) {
        std::string words = c.query;
        // A "+" in a query string stands for a space, so the local calculation gets the same words
        // the server decodes.
        std::replace(words.begin(), words.end(), '+', ' ');
        const std::vector<std::string> expected = expectedSearch(words);
        const std::vector<std::string> found = search(caseNamed("english"), c.query);
        EXPECT_THAT(found, ElementsAreArray(expected)) << c.query;
        // bestFirst pins the leader in the cases where the score, not popularity, decides it.
        if (!c.bestFirst.empty()) {
            ASSERT_FALSE(found.empty()) << c.query;
            EXPECT_EQ(found.front(), c.bestFirst) << c.query;
        }
    }
}
