/*
 * Checks that the destination search rejects malformed, out-of-range or inconsistent query
 * parameters with status 422 and an explanatory detail, and that values lying exactly on each
 * limit are still accepted. The rejection cases are table-driven: each Case supplies a query
 * string and a fragment that must appear in the answer's detail, and each is run as its own named
 * test against a SQLite-backed server fixture. The boundary test walks a list of queries that must
 * all return 200.
 */
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// One rejection case: the query string appended to "/destinations?" and the part of the detail it
// must produce.
struct Case
{
    // Used as the generated test's name, so it must be unique across the table and usable as a
    // test identifier.
    std::string name;
    std::string query;
    std::string detail;   // expected inside the 422's detail
};

// Supplies a valid position, so the distance cases fail on max_distance_km alone rather than on
// the 'user_lat' and 'user_lng' pairing rule. It starts with "&" so it can be appended straight
// after a parameter.
const std::string position = "&user_lat=3.86&user_lng=11.52";

} // namespace

class SearchParameterTest : public SqliteServerTest, public testing::WithParamInterface<Case>
{
};

TEST_P(SearchParameterTest, IsRefusedWithADetail)
{
    const Case& c = GetParam();

    // Every case hits the same endpoint with GET, so only the query string differs between cases.
    const HttpAnswer answer = call("GET", "/destinations?" + c.query);

    // Streaming the body makes a wrong status show what the server actually answered.
    EXPECT_EQ(answer.status, 422) << answer.body;
    // A substring match lets some cases pin the full message starting with "Query parameter" while
    // others check only its tail.
    EXPECT_THAT(answer.detail(), HasSubstr(c.detail));
}

// The final lambda names each instance after Case::name, so a failure reports, for example,
// "Cases/SearchParameterTest.MinAboveMax" instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchParameterTest,
    testing::Values(
        Case{"NegativeMinPrice", "min_price=-1", "Query parameter 'min_price' must be a non-negative integer"},
        Case{"WordMinPrice", "min_price=cheap", "'min_price' must be a non-negative integer"},
        Case{"FractionMinPrice", "min_price=1.5", "'min_price' must be a non-negative integer"},
        Case{"ExponentMinPrice", "min_price=1e3", "'min_price' must be a non-negative integer"},
        Case{"EmptyMinPrice", "min_price=", "'min_price' must be a non-negative integer"},
        Case{"SpacedMinPrice", "min_price=%2010", "'min_price' must be a non-negative integer"},
        Case{"HugeMaxPrice", "max_price=99999999999999999999", "'max_price' must be a non-negative integer"},
        Case{"NegativeMaxPrice", "max_price=-5", "'max_price' must be a non-negative integer"},
        Case{"MinAboveMax", "min_price=10&max_price=5", "'min_price' must not be greater than 'max_price'"},
        Case{"LatitudeAbove90", "user_lat=90.5&user_lng=11.52&max_distance_km=5",
             "Query parameter 'user_lat' must be a number from -90 to 90"},
        Case{"LatitudeBelowMinus90", "user_lat=-91&user_lng=11.52&max_distance_km=5", "'user_lat' must be a number"},
        Case{"LatitudeWord", "user_lat=north&user_lng=11.52&max_distance_km=5", "'user_lat' must be a number"},
        Case{"LatitudeNaN", "user_lat=nan&user_lng=11.52&max_distance_km=5", "'user_lat' must be a number"},
        Case{"LatitudeInfinite", "user_lat=inf&user_lng=11.52&max_distance_km=5", "'user_lat' must be a number"},
        Case{"LongitudeAbove180", "user_lat=3.86&user_lng=180.01&max_distance_km=5",
             "Query parameter 'user_lng' must be a number from -180 to 180"},
        Case{"LongitudeExponent", "user_lat=3.86&user_lng=1e1&max_distance_km=5", "'user_lng' must be a number"},
        Case{"ZeroDistance", "max_distance_km=0" + position,
             "Query parameter 'max_distance_km' must be a number greater than 0 and at most 20000"},
        Case{"NegativeDistance", "max_distance_km=-2" + position, "'max_distance_km' must be a number greater than 0"},
        Case{"DistanceBeyondTheEarth", "max_distance_km=20000.5" + position, "at most 20000"},
        Case{"DistanceWord", "max_distance_km=far" + position, "'max_distance_km' must be a number"},
        Case{"DistanceWithoutPosition", "max_distance_km=5",
             "Query parameter 'max_distance_km' needs both 'user_lat' and 'user_lng'"},
        Case{"LatitudeAlone", "user_lat=3.86&max_distance_km=5", "'user_lat' and 'user_lng' go together"},
        Case{"LongitudeAlone", "user_lng=11.52", "'user_lat' and 'user_lng' go together"},
        Case{"QueryTooLong", "q=" + std::string(201, 'a'), "Query parameter 'q' must be at most 200 characters"},
        Case{"QueryNotUtf8", "q=mus%E9e", "Query parameter 'q' must be valid UTF-8 text"},
        Case{"QueryOverlongUtf8", "q=%C0%AE%C0%AE", "'q' must be valid UTF-8 text"},
        Case{"CategoryNotUtf8", "category=%FF", "Query parameter 'category' must be valid UTF-8 text"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

class SearchBoundaryTest : public SqliteServerTest
{
};

TEST_F(SearchBoundaryTest, TheLimitsThemselvesAreAccepted)
{
    // Each query sits exactly on a limit the rejection cases step past. Equal minimum and maximum
    // prices pass, and the largest signed 64-bit value passes where a 20-digit value is refused.
    // Latitude ±90, longitude ±180, a distance of 0.001 and one of 20000 are all inclusive. A
    // position given without a distance is accepted, an unknown parameter is ignored, q may be
    // exactly 200 characters, and an empty category is accepted where an empty min_price is
    // refused.
    for (const std::string& query : std::vector<std::string>{"min_price=0&max_price=0", "min_price=7&max_price=7", "max_price=9223372036854775807",
                                    "user_lat=-90&user_lng=-180&max_distance_km=0.001",
                                    "user_lat=90&user_lng=180&max_distance_km=20000", "user_lat=3&user_lng=11",
                                    "max_distance_km=5&user_lat=3.86&user_lng=11.52&unknown=1",
                                    "q=" + std::string(200, 'a'), "q=" + std::string(100, '+') + "musee",
                                    "q=%C3%A9" + std::string(199, 'e'), "category="}) {
        const HttpAnswer answer = call("GET", "/destinations?" + query);
        // Streaming the query identifies which entry of the loop failed.
        EXPECT_EQ(answer.status, 200) << query << ": " << answer.body;
    }
}
