/*
 * Unit tests for request routing and parsing without a running server: path matching with decoded
 * parameters, rest parameters, literal segments winning over parameters, the not-found,
 * not-allowed and bad-request outcomes with the Allow header, query-string parsing and the
 * numbering of PostgreSQL placeholders. Handlers are coroutines; the precedence test runs the
 * matched handler on the system executor and blocks on a future to read the body it sets.
 */
#include "db/PostgresConnection.h"
#include "http/HttpError.h"
#include "http/ProblemAnswer.h"
#include "http/Router.h"
#include "http/Target.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/system_executor.hpp>
#include <boost/asio/use_future.hpp>

#include <gtest/gtest.h>

using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// A handler that returns an empty response, for tests that only inspect the match.
boost::asio::awaitable<Response> nothing(Request&)
{
    co_return Response{};
}

Router sampleRouter()
{
    Router router;
    router.add(verb::get, "/destinations/{id}", Body::none(), Access::anyone, nothing);
    router.add(verb::delete_, "/destinations/{id}", Body::none(), Access::anyone, nothing);
    router.add(verb::get, "/destinations/{id}/reviews", Body::none(), Access::anyone, nothing);
    router.add(verb::get, "/destinations/search", Body::none(), Access::anyone, nothing);
    return router;
}

// Turns a match attempt into a status: ok when it succeeds, otherwise the status mapped from the
// thrown Problem's code.
status statusOf(const Router& router, verb method, std::string_view path)
{
    try {
        router.match(method, path);
        return status::ok;
    } catch (const Problem& problem) {
        return statusOf(problem.code());
    }
}

} // namespace

TEST(RouterTest, PathParametersAreDecodedSegments)
{
    const Router router = sampleRouter();

    EXPECT_EQ(router.match(verb::get, "/destinations/42").params.at("id"), "42");
    // %2F decodes to a slash inside the parameter, yet the path still matches the one-segment
    // route, so decoding comes after splitting.
    EXPECT_EQ(router.match(verb::get, "/destinations/a%2Fb%20c").params.at("id"), "a/b c");
    EXPECT_EQ(router.match(verb::get, "/destinations/7/reviews").params.at("id"), "7");
}

TEST(RouterTest, AMatchCarriesWhatItsRouteTakes)
{
    Router router;
    // Both routes share one path; the method selects which body kind, limit and access the match
    // carries.
    router.add(verb::post, "/photos", Body::multipart(1000), Access::signedIn, nothing);
    router.add(verb::get, "/photos", Body::none(), Access::anyone, nothing);

    const Router::Match upload = router.match(verb::post, "/photos");
    EXPECT_EQ(upload.body->kind(), Body::Kind::multipart);
    EXPECT_EQ(upload.body->limit(), 1000u);
    EXPECT_EQ(upload.access, Access::signedIn);
    EXPECT_EQ(router.match(verb::get, "/photos").access, Access::anyone);
}

TEST(RouterTest, MismatchesAreNotFoundOrNotAllowed)
{
    const Router router = sampleRouter();

    // An empty, missing or extra segment is not found, a bad percent escape is a bad request, and
    // a path that exists for other methods is not allowed.
    EXPECT_EQ(statusOf(router, verb::get, "/destinations/"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/destinations"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/destinations/1/2"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/destinations/%zz"), status::bad_request);
    EXPECT_EQ(statusOf(router, verb::post, "/destinations/1/reviews"), status::method_not_allowed);
    try {
        router.match(verb::put, "/destinations/1");
        FAIL() << "PUT should not match";
    } catch (const HttpError& error) {
        // The not-allowed error carries a single Allow header listing the methods registered for
        // the path, here GET, DELETE.
        ASSERT_EQ(error.headers().size(), 1u);
        EXPECT_EQ(error.headers()[0].first, "Allow");
        EXPECT_EQ(error.headers()[0].second, "GET, DELETE");
    }
}

TEST(RouterTest, ARestParameterTakesTheRemainingSegmentsDecodedOneByOne)
{
    Router router;
    router.add(verb::get, "/media/{path...}", Body::none(), Access::anyone, nothing);

    // The rest parameter joins the remaining segments with slashes, decoding each one separately,
    // so ..%2Fx comes out as ../x inside the value.
    EXPECT_EQ(router.match(verb::get, "/media/seed/museum.svg").params.at("path"), "seed/museum.svg");
    EXPECT_EQ(router.match(verb::get, "/media/a%20b").params.at("path"), "a b");
    EXPECT_EQ(router.match(verb::get, "/media/..%2Fx/y").params.at("path"), "../x/y");
    EXPECT_EQ(statusOf(router, verb::get, "/media"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/media/"), status::not_found);
    // An empty segment between two slashes is not found, even under a rest parameter.
    EXPECT_EQ(statusOf(router, verb::get, "/media/a//b"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/media/a/%zz"), status::bad_request);
    // A rest parameter is refused anywhere but the last segment.
    EXPECT_THROW(router.add(verb::get, "/x/{rest...}/y", Body::none(), Access::anyone, nothing), std::invalid_argument);
}

TEST(RouterTest, ALiteralSegmentWinsOverAParameterWhateverTheOrderOfRegistration)
{
    // Makes a handler whose body is its tag, so the answer shows which route matched.
    const auto tagged = [](std::string tag) {
        return [tag](Request&) -> boost::asio::awaitable<Response> {
            Response response;
            response.body = tag;
            co_return response;
        };
    };
    const auto answer = [](const Router& router, std::string_view path) {
        Request request;
        // co_spawn starts the handler coroutine on the system executor; use_future lets the test
        // wait for its response.
        return boost::asio::co_spawn(boost::asio::system_executor(), (*router.match(verb::get, path).handler)(request),
                                     boost::asio::use_future)
            .get()
            .body;
    };
    // The literal routes are registered before and then after the parameter routes, and every
    // answer must be the same either way.
    for (const bool literalFirst : {true, false}) {
        Router router;
        const auto addLiterals = [&] {
            router.add(verb::get, "/itineraries/feed", Body::none(), Access::anyone, tagged("feed"));
            router.add(verb::get, "/media/seed/{name}", Body::none(), Access::anyone, tagged("seed"));
        };
        if (literalFirst)
            addLiterals();
        router.add(verb::get, "/itineraries/{id}", Body::none(), Access::anyone, tagged("trip"));
        router.add(verb::get, "/media/{path...}", Body::none(), Access::anyone, tagged("media"));
        if (!literalFirst)
            addLiterals();

        EXPECT_EQ(answer(router, "/itineraries/feed"), "feed") << literalFirst;
        EXPECT_EQ(answer(router, "/itineraries/12"), "trip") << literalFirst;
        EXPECT_EQ(answer(router, "/media/seed/a.svg"), "seed") << literalFirst;
        EXPECT_EQ(answer(router, "/media/photos/a.jpg"), "media") << literalFirst;
        // seed/{name} takes a single segment, so a two-segment name falls to the rest route.
        EXPECT_EQ(answer(router, "/media/seed/a/b.svg"), "media") << literalFirst;
    }
}

TEST(TargetTest, QueryParametersAreDecodedAndTheFirstWins)
{
    // %6F and + are decoded, the second avatar is ignored, and a key without = maps to an empty
    // value.
    const Target target = Target::parse("/me/avatar?avatar=li%6Fn&x=a+b&avatar=car&flag&=empty");

    EXPECT_EQ(target.path, "/me/avatar");
    EXPECT_EQ(target.query.at("avatar"), "lion");
    EXPECT_EQ(target.query.at("x"), "a b");
    EXPECT_EQ(target.query.at("flag"), "");
}

TEST(TargetTest, BrokenTargetsAreBadRequests)
{
    // Empty, relative and absolute-form targets, and truncated or non-hex escapes, must all throw
    // malformedRequest.
    for (const char* target : {"", "me", "http://host/me", "/me?x=%", "/me?x=%4", "/me?x=%g1"}) {
        try {
            Target::parse(target);
            ADD_FAILURE() << target;
        } catch (const Problem& problem) {
            EXPECT_EQ(problem.code(), ProblemCode::malformedRequest) << target;
        }
    }
}

TEST(PostgresPlaceholderTest, QuestionMarksOutsideQuotesAreNumbered)
{
    // Each ? outside quotes becomes $n counting from 1; those inside single or double quotes are
    // left alone.
    EXPECT_EQ(db::PostgresConnection::numberedPlaceholders("SELECT a FROM t WHERE b = ? AND c > ? LIMIT ?"),
              "SELECT a FROM t WHERE b = $1 AND c > $2 LIMIT $3");
    EXPECT_EQ(db::PostgresConnection::numberedPlaceholders("SELECT '?', \"a?\" FROM t WHERE x = ?"),
              "SELECT '?', \"a?\" FROM t WHERE x = $1");
}
