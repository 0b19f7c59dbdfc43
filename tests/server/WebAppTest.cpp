/*
 * Checks the static web page served under /app/: a fixed set of files answered with their content
 * types, security headers and ETags, revalidation with If-None-Match, the redirect from the
 * slashless address, HEAD, refusal of other methods, and that no other name under /app/ reaches
 * any file. The tests use call and HttpConnection, so no account or token is involved.
 */
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

struct PageFile
{
    // Request target, expected Content-Type, and the text the body must start with.
    const char* target;
    const char* contentType;
    const char* startsWith;
};

// Both "/app/" and "/app/index.html" are expected to return the same page.
constexpr PageFile pageFiles[] = {
    {"/app/", "text/html; charset=utf-8", "<!DOCTYPE html>"},
    {"/app/index.html", "text/html; charset=utf-8", "<!DOCTYPE html>"},
    {"/app/app.css", "text/css; charset=utf-8", "/*"},
    {"/app/app.js", "text/javascript; charset=utf-8", "'use strict';"},
    {"/app/icon.svg", "image/svg+xml", "<svg"},
};

// The exact Content-Security-Policy expected on every page file.
constexpr auto policy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                        "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'self'";

} // namespace

using WebAppTest = SqliteServerTest;

TEST_F(WebAppTest, ThePageAndItsFilesAreServedToAnyoneWithTheirTypeAndHeaders)
{
    for (const PageFile& file : pageFiles) {
        SCOPED_TRACE(file.target);
        const HttpAnswer answer = call("GET", file.target);

        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.header("content-type"), file.contentType);
        EXPECT_THAT(answer.body, StartsWith(file.startsWith));
        EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
        EXPECT_EQ(answer.header("content-security-policy"), policy);
        EXPECT_EQ(answer.header("cache-control"), "no-cache");
        // A strong ETag of quoted lowercase hex.
        EXPECT_THAT(answer.header("etag"), testing::MatchesRegex("\"[0-9a-f]+\""));
    }
    EXPECT_EQ(call("GET", "/app/").body, call("GET", "/app/index.html").body);
    // Different files must get different tags.
    EXPECT_NE(call("GET", "/app/app.js").header("etag"), call("GET", "/app/app.css").header("etag"));
}

TEST_F(WebAppTest, ThePageLoadsNothingFromOutsideAndWritesNoMarkup)
{
    const std::string page = call("GET", "/app/").body;
    EXPECT_THAT(page, HasSubstr(R"(<script src="app.js" defer></script>)"));
    EXPECT_THAT(page, HasSubstr(R"(<link rel="stylesheet" href="app.css">)"));
    // No absolute URLs, in line with the policy allowing only 'self' sources.
    EXPECT_THAT(page, Not(HasSubstr("http://")));
    EXPECT_THAT(page, Not(HasSubstr("https://")));
    EXPECT_THAT(call("GET", "/app/app.js").body, Not(HasSubstr("innerHTML")));
}

TEST_F(WebAppTest, AnUnchangedFileIsRevalidatedWithoutItsBytes)
{
    const std::string tag = call("GET", "/app/app.js").header("etag");
    HttpConnection connection(port());

    const HttpAnswer unchanged = connection.request("GET", "/app/app.js", std::nullopt,
                                                    {{"If-None-Match", "\"older\", W/" + tag}});
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_EQ(unchanged.body, "");
    EXPECT_EQ(unchanged.header("etag"), tag);
    // Only a non-matching tag yields a full 200 answer.
    const HttpAnswer changed = connection.request("GET", "/app/app.js", std::nullopt, {{"If-None-Match", "\"older\""}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_FALSE(changed.body.empty());
}

TEST_F(WebAppTest, TheAddressWithoutItsSlashLeadsToThePage)
{
    const HttpAnswer answer = call("GET", "/app");

    EXPECT_EQ(answer.status, 301);
    EXPECT_EQ(answer.header("location"), "/app/");
}

TEST_F(WebAppTest, HeadAnswersTheHeadersOfGet)
{
    HttpConnection connection(port());
    const HttpAnswer get = connection.request("GET", "/app/");
    ASSERT_TRUE(connection.send("HEAD /app/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));

    // readAnswerToHead reads headers only, since a HEAD answer carries no body even though its
    // Content-Length equals the GET body size.
    const HttpAnswer head = connection.readAnswerToHead();
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), std::to_string(get.body.size()));
    EXPECT_EQ(head.header("content-type"), "text/html; charset=utf-8");
}

// Names are looked up among the page's files, never read from a folder: nothing else is reachable,
// however the name is spelt.
TEST_F(WebAppTest, OnlyThePageFilesExistUnderItsAddress)
{
    // Wrong case, trailing or doubled slashes, subfolders, raw and percent-encoded dot segments,
    // an encoded NUL and encoded slashes must all miss.
    for (const char* target : {"/app/missing.js", "/app/App.js", "/app/app.js/", "/app//app.js", "/app/sub/app.js",
                               "/app/../data/destinations.json", "/app/%2e%2e/%2e%2e/etc/passwd",
                               "/app/..%2F..%2Fetc%2Fpasswd", "/app/%2Fetc%2Fpasswd", "/app/app.js%00.png",
                               "/app/.", "/app/index.html%2F"}) {
        SCOPED_TRACE(target);
        const HttpAnswer answer = call("GET", target);

        // Either not found or bad request is accepted, but always as JSON with a detail.
        EXPECT_THAT(answer.status, testing::AnyOf(404, 400)) << answer.body;
        EXPECT_EQ(answer.header("content-type"), "application/json");
        EXPECT_FALSE(answer.detail().empty());
        // The body must not hold the content of a system password file.
        EXPECT_THAT(answer.body, Not(HasSubstr("root:")));
    }
    EXPECT_EQ(call("GET", "/app/missing.js").detail(), "Web page file not found");
}

TEST_F(WebAppTest, ThePageIsOnlyRead)
{
    // POST must answer 405 and name GET in Allow.
    const HttpAnswer answer = call("POST", "/app/", boost::json::object{});

    EXPECT_EQ(answer.status, 405);
    EXPECT_THAT(answer.header("allow"), HasSubstr("GET"));
}
