#include "db/PostgresConnection.h"
#include "http/HttpError.h"
#include "http/Router.h"
#include "http/Target.h"

#include <gtest/gtest.h>

using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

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

status statusOf(const Router& router, verb method, std::string_view path)
{
    try {
        router.match(method, path);
        return status::ok;
    } catch (const HttpError& error) {
        return error.status();
    }
}

} // namespace

TEST(RouterTest, PathParametersAreDecodedSegments)
{
    const Router router = sampleRouter();

    EXPECT_EQ(router.match(verb::get, "/destinations/42").params.at("id"), "42");
    EXPECT_EQ(router.match(verb::get, "/destinations/a%2Fb%20c").params.at("id"), "a/b c");
    EXPECT_EQ(router.match(verb::get, "/destinations/7/reviews").params.at("id"), "7");
}

TEST(RouterTest, AMatchCarriesWhatItsRouteTakes)
{
    Router router;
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

    EXPECT_EQ(statusOf(router, verb::get, "/destinations/"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/destinations"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/destinations/1/2"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/destinations/%zz"), status::bad_request);
    EXPECT_EQ(statusOf(router, verb::post, "/destinations/1/reviews"), status::method_not_allowed);
    try {
        router.match(verb::put, "/destinations/1");
        FAIL() << "PUT should not match";
    } catch (const HttpError& error) {
        ASSERT_EQ(error.headers().size(), 1u);
        EXPECT_EQ(error.headers()[0].first, "Allow");
        EXPECT_EQ(error.headers()[0].second, "GET, DELETE");
    }
}

TEST(RouterTest, ARestParameterTakesTheRemainingSegmentsDecodedOneByOne)
{
    Router router;
    router.add(verb::get, "/media/{path...}", Body::none(), Access::anyone, nothing);

    EXPECT_EQ(router.match(verb::get, "/media/seed/museum.svg").params.at("path"), "seed/museum.svg");
    EXPECT_EQ(router.match(verb::get, "/media/a%20b").params.at("path"), "a b");
    EXPECT_EQ(router.match(verb::get, "/media/..%2Fx/y").params.at("path"), "../x/y");
    EXPECT_EQ(statusOf(router, verb::get, "/media"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/media/"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/media/a//b"), status::not_found);
    EXPECT_EQ(statusOf(router, verb::get, "/media/a/%zz"), status::bad_request);
    EXPECT_THROW(router.add(verb::get, "/x/{rest...}/y", Body::none(), Access::anyone, nothing), std::invalid_argument);
}

TEST(TargetTest, QueryParametersAreDecodedAndTheFirstWins)
{
    const Target target = Target::parse("/me/avatar?avatar=li%6Fn&x=a+b&avatar=car&flag&=empty");

    EXPECT_EQ(target.path, "/me/avatar");
    EXPECT_EQ(target.query.at("avatar"), "lion");
    EXPECT_EQ(target.query.at("x"), "a b");
    EXPECT_EQ(target.query.at("flag"), "");
}

TEST(TargetTest, BrokenTargetsAreBadRequests)
{
    for (const char* target : {"", "me", "http://host/me", "/me?x=%", "/me?x=%4", "/me?x=%g1"}) {
        try {
            Target::parse(target);
            ADD_FAILURE() << target;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.status(), status::bad_request) << target;
        }
    }
}

TEST(PostgresPlaceholderTest, QuestionMarksOutsideQuotesAreNumbered)
{
    EXPECT_EQ(db::PostgresConnection::numberedPlaceholders("SELECT a FROM t WHERE b = ? AND c > ? LIMIT ?"),
              "SELECT a FROM t WHERE b = $1 AND c > $2 LIMIT $3");
    EXPECT_EQ(db::PostgresConnection::numberedPlaceholders("SELECT '?', \"a?\" FROM t WHERE x = ?"),
              "SELECT '?', \"a?\" FROM t WHERE x = $1");
}
