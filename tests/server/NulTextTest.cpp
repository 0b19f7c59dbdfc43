#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

using testing::HasSubstr;

namespace {

// JSON bodies whose text holds the escape \u0000 somewhere: in each text field, in an array item and
// in a member name.
struct NulBody
{
    std::string target;
    std::string body;
    std::string field;   // named by the answer's detail
};

// Each body is valid apart from the one escape, so a 422 can only come from the NUL; the
// member-name case leaves field empty, so only U+0000 is checked in its detail.
const std::vector<NulBody> nulBodies = {
    {"/register", R"({"full_name":"Ada\u0000x","email":"ada@example.cm","password":"secret1","preferences":[]})",
     "full_name"},
    {"/register", R"({"full_name":"Ada","email":"ada@example.cm\u0000x","password":"secret1","preferences":[]})",
     "email"},
    {"/register", R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1\u0000x","preferences":[]})",
     "password"},
    {"/register", R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":["food\u0000"]})",
     "preferences"},
    {"/register", R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":[],"x\u0000":1})",
     ""},
    {"/login", R"({"email":"ada@example.cm\u0000x","password":"secret1"})", "email"},
    {"/login", R"({"email":"ada@example.cm","password":"secret1\u0000x"})", "password"},
};

} // namespace

class NulTextTest : public BackendTest
{
protected:
    std::int64_t storedUsers() const
    {
        return openDatabase()->withConnection(
            [](db::Connection& c) { return c.query("SELECT COUNT(*) FROM users").at(0).integer(0); });
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, NulTextTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(NulTextTest, ANulInAnyJsonTextIsRefusedAndNothingIsStored)
{
    for (const NulBody& c : nulBodies) {
        // The bodies are passed as JSON text, so the request carries the escape sequence as
        // written.
        const HttpAnswer answer = callRaw("POST", c.target, c.body);

        EXPECT_EQ(answer.status, 422) << c.body;
        EXPECT_THAT(answer.detail(), HasSubstr("U+0000")) << c.body;
        if (!c.field.empty()) {
            EXPECT_THAT(answer.detail(), HasSubstr("'" + c.field + "'")) << c.body;
        }
    }

    // No refused body may have stored a user, and the same address must still register afterwards,
    // which shows none of them created the account.
    EXPECT_EQ(storedUsers(), 0);
    const HttpAnswer clean = callRaw(
        "POST", "/register", R"({"full_name":"Ada","email":"ada@example.cm","password":"secret1","preferences":[]})");
    EXPECT_EQ(clean.status, 201) << clean.body;
}

TEST_P(NulTextTest, ANulInAPathFindsNothingAndInAQueryIsRefused)
{
    // The token is sent with every case, so routes that need a signed-in user answer according to
    // the NUL rather than to a missing sign-in.
    const std::string token = tokenOfNewUser("ada@example.cm");
    struct Case
    {
        std::string method;
        std::string target;
        int status;
    };
    // In a path segment the NUL gives an id or file name that matches nothing, hence 404; in a
    // query value it is refused as invalid with 422. Each answer must still carry a detail.
    for (const Case& c : {Case{"GET", "/destinations/marche-mokolo%00junk", 404},
                          Case{"GET", "/destinations/marche-mokolo%00", 404},
                          Case{"POST", "/favorites/marche-mokolo%00junk", 404},
                          Case{"DELETE", "/favorites/marche-mokolo%00junk", 404},
                          Case{"GET", "/media/seed/museum.svg%00.png", 404},
                          Case{"GET", "/destinations?q=mokolo%00junk", 422},
                          Case{"GET", "/destinations?category=market%00", 422},
                          Case{"PATCH", "/me/avatar?avatar=lion%00", 422}}) {
        const HttpAnswer answer = call(c.method, c.target, std::nullopt, token);

        EXPECT_EQ(answer.status, c.status) << c.method << ' ' << c.target << ": " << answer.body;
        EXPECT_FALSE(answer.detail().empty()) << c.target;
    }

    // The id without the NUL still resolves and the favorites stay empty, so the POST with %00
    // added nothing under a shortened id.
    EXPECT_EQ(call("GET", "/destinations/marche-mokolo").status, 200);
    EXPECT_EQ(call("GET", "/favorites", std::nullopt, token).json().at("destination_ids"), boost::json::array{});
}
