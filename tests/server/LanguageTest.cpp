/*
 * Checks that the Accept-Language field picks English or French in two ways. First it calls
 * languageFromAcceptLanguage directly on the shared request cases plus grammar edge cases. Then it
 * runs end to end against one shared server, once per backend, comparing refusal details,
 * recommendation reasons and the Vary header with each case's expected language. The grammar cases
 * show that an empty, absent or malformed field gives French, and that one malformed part rejects
 * the whole field: "en, fr;q=" gives French.
 */
#include "core/AcceptLanguage.h"
#include "support/HttpConnection.h"
#include "support/LanguageCases.h"
#include "support/SharedServerTest.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <optional>
#include <string>
#include <vector>

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// Shared with the server tests below, so the parsing function and the running server are held to
// the same expectations.
const std::vector<LanguageCase>& requestCases = requestLanguageCases();

// The edges of the field's grammar.
const std::vector<LanguageCase> grammarCases{
    {"empty", "", Language::french},
    {"case of the subtags", "EN-us", Language::english},
    {"english after others", "de-DE, es;q=0.9, en;q=0.7", Language::english},
    {"french weighted above english", "en;q=0.3, fr-CM;q=0.9", Language::french},
    {"tie goes to the range listed first", "en;q=0.5, fr;q=0.5", Language::english},
    {"weight 0 refuses english", "fr;q=0.1, en;q=0", Language::french},
    {"weight 0 refuses french", "fr;q=0, en;q=0.1", Language::english},
    {"wildcard", "*", Language::french},
    {"empty list elements", " , en ,", Language::english},
    {"spaces around the weight", "en ; q=1.0", Language::english},
    {"weight above 1", "en;q=1.5", Language::french},
    {"weight with four decimals", "en;q=0.5000", Language::french},
    {"parameter other than q", "en;level=1", Language::french},
    {"empty weight", "en, fr;q=", Language::french},
    {"space inside a range", "e n", Language::french},
    {"subtag longer than 8", "english-language", Language::french},
    {"digit in the primary subtag", "e1", Language::french},
    {"weight alone", ";q=0.5", Language::french},
};

// Turns a JSON array of strings into a vector; as_array and as_string throw if the value or an
// element has another type, so a malformed reasons list fails the test.
std::vector<std::string> strings(const boost::json::value& list)
{
    std::vector<std::string> texts;
    for (const auto& text : list.as_array())
        texts.emplace_back(text.as_string());
    return texts;
}

} // namespace

TEST(AcceptLanguageTest, PicksTheLanguageOfTheField)
{
    // Copied so the grammar cases can be appended without changing the shared list.
    std::vector<LanguageCase> cases = requestCases;
    cases.insert(cases.end(), grammarCases.begin(), grammarCases.end());
    for (const LanguageCase& c : cases) {
        // An absent field is parsed as the empty string, which the "empty" grammar case expects to
        // give French.
        const Language language = languageFromAcceptLanguage(c.acceptLanguage.value_or(""));
        EXPECT_EQ(language, c.language) << c.name << ": " << c.acceptLanguage.value_or("(none)");
    }
}

// Every test reads the seed and accounts of its own: one server for the suite.
class LanguageTest : public SharedServerTest
{
protected:
    // Opens a new connection for each call. Accept-Language is sent only when the case has one, so
    // the absent-header case exercises the server's default; Authorization is sent only for a
    // non-empty token.
    HttpAnswer get(const std::string& target, const LanguageCase& c, const std::string& token = {}) const
    {
        HttpConnection::Headers headers;
        if (c.acceptLanguage)
            headers.emplace_back("Accept-Language", *c.acceptLanguage);
        if (!token.empty())
            headers.emplace_back("Authorization", "Bearer " + token);
        HttpConnection connection(server().port());
        return connection.request("GET", target, std::nullopt, headers);
    }
};

// Runs every TEST_P of this fixture once against SQLite and once against Postgres, naming each
// instance with backendName.
INSTANTIATE_TEST_SUITE_P(Shared, LanguageTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

// Three refusals from different layers, an unknown destination (404), a missing token (401) and an
// unparsable query value (422), must each carry their detail in the case's language.
TEST_P(LanguageTest, RefusalsFollowTheRequestsLanguage)
{
    for (const LanguageCase& c : requestCases) {
        const bool english = c.language == Language::english;
        const HttpAnswer missing = get("/destinations/no-such-place", c);
        EXPECT_EQ(missing.status, 404) << c.name;
        EXPECT_EQ(missing.detail(), english ? "Destination not found" : "Lieu introuvable") << c.name;
        // Vary tells caches that the answer depends on Accept-Language, so French and English
        // refusals are not served in place of each other.
        EXPECT_EQ(missing.header("vary"), "Accept-Language") << c.name;

        const HttpAnswer anonymous = get("/recommendations", c);
        EXPECT_EQ(anonymous.status, 401) << c.name;
        EXPECT_EQ(anonymous.detail(), english ? "Not authenticated" : "Non authentifié") << c.name;

        const HttpAnswer badQuery = get("/destinations?min_price=cheap", c);
        EXPECT_EQ(badQuery.status, 422) << c.name;
        EXPECT_EQ(badQuery.detail(), english ? "Query parameter 'min_price' must be a non-negative integer"
                                             : "Le paramètre de requête 'min_price' doit être un entier positif ou nul")
            << c.name;
    }
}

// A new user with the single interest "nightlife" asks for recommendations under each case. The
// reasons of every result are pooled, so each expected reason need only appear on one place.
TEST_P(LanguageTest, ReasonsNameTheInterestByItsLabelInTheRequestsLanguage)
{
    const std::string token = tokenOfNewUser("noctambule@example.cm", boost::json::array{"nightlife"});
    for (const LanguageCase& c : requestCases) {
        const bool english = c.language == Language::english;
        const HttpAnswer answer = get("/recommendations?limit=50", c, token);
        ASSERT_EQ(answer.status, 200) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.header("vary"), "Accept-Language") << c.name;
        const boost::json::value json = answer.json();
        std::vector<std::string> reasons;
        for (const auto& place : json.at("results").as_array()) {
            for (std::string& reason : strings(place.at("reasons")))
                reasons.push_back(std::move(reason));
        }
        EXPECT_THAT(reasons, Contains(english ? "Matches your interest: Nightlife"
                                              : "Correspond à votre intérêt : Vie nocturne"))
            << c.name;
        EXPECT_THAT(reasons, Contains(english ? "Loved by the people of Yaoundé" : "Très apprécié des Yaoundéens"))
            << c.name;
        // The stored interest key must not appear in any reason; HasSubstr is case sensitive, so
        // the English label "Nightlife" does not trip it.
        EXPECT_THAT(reasons, Not(Contains(HasSubstr("nightlife")))) << c.name;
        // No reason may be in the other language.
        EXPECT_THAT(reasons, Not(Contains(HasSubstr(english ? "Correspond" : "Matches")))) << c.name;
    }
}
