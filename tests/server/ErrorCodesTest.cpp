/*
 * Walks a table of bad requests against a server shared by the suite, on both backends, and checks
 * each error answer's status and JSON body: a non-empty detail, the code from the table, and the
 * field only when one input is at fault. Before the table runs, one account is registered under a
 * known address so the "taken" and "wrong password" rows reach those checks, and one more user
 * gives the token for rows marked signed in.
 */
#include "support/HttpConnection.h"
#include "support/SharedServerTest.h"

#include <boost/json.hpp>

#include <string>
#include <vector>

namespace {

// One row of the table: the request to send and the answer it must get.
struct ErrorCase
{
    std::string name;
    std::string method;
    std::string target;
    // Kept apart from an empty string so a row can send no body at all or an empty one.
    std::optional<std::string> body;
    HttpConnection::Headers headers;
    // When true, the test adds the bearer token of a freshly registered user.
    bool signedIn;
    int status;
    std::string code;
    std::string field;   // empty when the answer names none
};

// Registered at the start of the test, so registering it again gives 409 and signing in with a
// wrong password reaches the password check.
const std::string taken = "taken@example.cm";

// The default boundary b matches the one used in noPhoto.
HttpConnection::Headers multipart(std::string_view type = "multipart/form-data; boundary=b")
{
    return {{"Content-Type", std::string(type)}};
}

std::vector<ErrorCase> cases()
{
    // EMAIL is a placeholder: withEmail replaces its five characters with the address to try.
    const std::string account = R"({"full_name":"Ada","email":"EMAIL","password":"secret1","preferences":[]})";
    const auto withEmail = [&](std::string email) {
        std::string body = account;
        return body.replace(body.find("EMAIL"), 5, email);
    };
    // A valid multipart body whose only part is named note, so it lacks a photo part.
    const std::string noPhoto = "--b\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--b--\r\n";
    return {
        {"unknown path", "GET", "/nowhere", {}, {}, false, 404, "not_found", ""},
        {"method not allowed", "PUT", "/health", "", {}, false, 405, "method_not_allowed", ""},
        {"broken escape in the path", "GET", "/destinations/%zz", {}, {}, false, 400, "malformed_request", ""},
        {"malformed JSON", "POST", "/register", "{", {}, false, 400, "malformed_request", ""},
        {"body not an object", "POST", "/register", "[]", {}, false, 422, "validation", ""},
        {"blank e-mail", "POST", "/register", withEmail(" "), {}, false, 422, "validation", "email"},
        {"short password", "POST", "/login", R"({"email":"a@b.cm","password":1})", {}, false, 422, "validation", "password"},
        {"taken e-mail", "POST", "/register", withEmail(taken), {}, false, 409, "email_taken", "email"},
        {"wrong password", "POST", "/login", R"({"email":")" + taken + R"(","password":"wrong12"})", {}, false, 401,
         "invalid_credentials", ""},
        {"no token", "GET", "/me", {}, {}, false, 401, "not_authenticated", ""},
        {"unknown token", "GET", "/me", {}, {{"Authorization", "Bearer nope"}}, false, 401, "invalid_token", ""},
        {"unknown avatar", "PATCH", "/me/avatar?avatar=dragon", {}, {}, true, 422, "validation", "avatar"},
        {"negative price", "GET", "/destinations?min_price=-1", {}, {}, false, 422, "validation", "min_price"},
        {"prices crossed", "GET", "/destinations?min_price=9&max_price=1", {}, {}, false, 422, "validation", "min_price"},
        {"latitude alone", "GET", "/destinations?user_lat=3.8", {}, {}, false, 422, "validation", "user_lng"},
        {"NUL in the query", "GET", "/destinations?q=a%00b", {}, {}, false, 422, "validation", "q"},
        {"unknown place", "GET", "/destinations/nope", {}, {}, false, 404, "not_found", ""},
        {"nearby limit", "GET", "/destinations/monument-de-la-reunification/nearby?limit=0", {}, {}, false, 422, "validation", "limit"},
        {"recommendations limit", "GET", "/recommendations?limit=999", {}, {}, true, 422, "validation", "limit"},
        {"favourite of no place", "POST", "/favorites/nope", {}, {}, true, 404, "not_found", ""},
        {"photo of no place", "POST", "/destinations/nope/photos", noPhoto, multipart(), true, 404, "not_found", ""},
        {"photo not multipart", "POST", "/destinations/monument-de-la-reunification/photos", "x", multipart("text/plain"), true, 415,
         "unsupported_media_type", ""},
        {"photo missing", "POST", "/destinations/monument-de-la-reunification/photos", noPhoto, multipart(), true, 422, "validation",
         "photo"},
        {"missing media", "GET", "/media/seed/nope.svg", {}, {}, false, 404, "not_found", ""},
        {"range past the end", "GET", "/media/seed/market.svg", {}, {{"Range", "bytes=999999-"}}, false, 416,
         "range_not_satisfiable", ""},
    };
}

} // namespace

// Every error answer carries its `detail`, its stable `code` and, when one input is at fault, its `field`.
class ErrorCodesTest : public SharedServerTest
{
};

// The table runs once per backend on the suite's shared server.
INSTANTIATE_TEST_SUITE_P(Shared, ErrorCodesTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(ErrorCodesTest, EachRouteAnswersItsRefusalsWithTheCodeOfTheTable)
{
    // Registers the taken address; 201 is required, or the rows that depend on it would test
    // nothing.
    ASSERT_EQ(call("POST", "/register",
                   boost::json::parse(R"({"full_name":"Ada","email":")" + taken + R"(","password":"secret1","preferences":[]})"))
                  .status,
              201);
    const std::string token = tokenOfNewUser("codes@example.cm");
    for (const ErrorCase& c : cases()) {
        HttpConnection::Headers headers = c.headers;
        if (c.signedIn)
            headers.emplace_back("Authorization", "Bearer " + token);
        // A new connection per row, so one refused request cannot affect the next.
        const HttpAnswer answer = HttpConnection(server().port()).request(c.method, c.target, c.body, headers);

        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        // Every error answer must parse as a JSON object, including 404 and 405.
        const boost::json::object body = answer.json().as_object();
        EXPECT_FALSE(answer.detail().empty()) << c.name;
        // An absent code or field compares as an empty string, which matches rows that expect
        // none.
        EXPECT_EQ(body.contains("code") ? std::string(body.at("code").as_string()) : "", c.code) << c.name;
        EXPECT_EQ(body.contains("field") ? std::string(body.at("field").as_string()) : "", c.field) << c.name;
    }
}
