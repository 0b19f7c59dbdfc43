/*
 * Table-driven checks of how /register and /login validate JSON bodies: each case is sent raw
 * through callRaw and judged on status and, when given, on a substring of the answer's detail.
 * registration() assembles a body from fragments that are already JSON text, so a case can place a
 * number, object, null or bad string in any field, while quoted() turns plain text into an escaped
 * JSON string. The lambda passed to each suite names every test instance after Case::name.
 */
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

using testing::HasSubstr;

namespace {

struct Case
{
    // Used as the test instance name, so it must be unique and a valid test identifier.
    std::string name;
    std::string body;      // sent as is
    // Expected HTTP status.
    int status;
    std::string detail;    // expected inside the answer's detail
};

// Each argument is inserted verbatim as JSON text, not as a string; preferences default to
// ["food"].
std::string registration(const std::string& fullName, const std::string& email, const std::string& password,
                         const std::string& preferences = R"(["food"])")
{
    return R"({"full_name":)" + fullName + R"(,"email":)" + email + R"(,"password":)" + password
           + R"(,"preferences":)" + preferences + "}";
}

std::string quoted(const std::string& text)
{
    return boost::json::serialize(boost::json::value(text));
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Valid values shared by cases that break only one other field.
const std::string name = quoted("Ada");
const std::string email = quoted("ada@example.cm");
const std::string password = quoted("secret1");

} // namespace

class RegisterValidationTest : public SqliteServerTest, public testing::WithParamInterface<Case>
{
};

TEST_P(RegisterValidationTest, AnswersAsExpected)
{
    const Case& c = GetParam();

    const HttpAnswer answer = callRaw("POST", "/register", c.body);

    EXPECT_EQ(answer.status, c.status) << answer.body;
    // Cases expected to succeed leave detail empty, and it is then not checked.
    if (!c.detail.empty()) {
        EXPECT_THAT(answer.detail(), HasSubstr(c.detail));
    }
}

// Notable bounds: 100 nested arrays count as malformed JSON; 245 characters plus the 11 of
// "@example.cm" make 256 and are refused while 243 make 254 and pass; the password minimum counts
// code points, so five two-byte sequences fail at 10 bytes, while its maximum counts bytes; the
// name limit counts code points, so 100 two-byte sequences pass; spaces count toward password
// length; preferences are case-sensitive and null preferences are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterValidationTest,
    testing::Values(
        Case{"NotJson", "{\"full_name\": ", 400, "Malformed JSON body"},
        Case{"EmptyBody", "", 400, "Malformed JSON body"},
        Case{"InvalidUtf8", "{\"full_name\":\"\xff\"}", 400, "Malformed JSON body"},
        Case{"TooDeep", repeated("[", 100) + repeated("]", 100), 400, "Malformed JSON body"},
        Case{"Array", "[]", 422, "Request body must be a JSON object"},
        Case{"String", "\"hello\"", 422, "Request body must be a JSON object"},
        Case{"MissingName", R"({"email":"ada@example.cm","password":"secret1"})", 422,
             "Field 'full_name' is required"},
        Case{"NullEmail", registration(name, "null", password), 422, "Field 'email' is required"},
        Case{"MissingPassword", R"({"full_name":"Ada","email":"ada@example.cm"})", 422,
             "Field 'password' is required"},
        Case{"NumberName", registration("42", email, password), 422, "Field 'full_name' must be a string"},
        Case{"ObjectEmail", registration(name, "{}", password), 422, "Field 'email' must be a string"},
        Case{"EmailWithoutAt", registration(name, quoted("ada.example.cm"), password), 422, "Field 'email'"},
        Case{"EmailEndingWithAt", registration(name, quoted("ada@"), password), 422, "Field 'email'"},
        Case{"EmailWithSpace", registration(name, quoted("ada lovelace@example.cm"), password), 422,
             "Field 'email'"},
        Case{"EmailWithControl", registration(name, quoted("ada\x01@example.cm"), password), 422, "Field 'email'"},
        Case{"EmailWithC1Control", registration(name, quoted("ada\xc2\x85@example.cm"), password), 422,
             "Field 'email'"},
        Case{"BlankEmail", registration(name, quoted("   "), password), 422, "Field 'email'"},
        Case{"EmailTooLong", registration(name, quoted(repeated("a", 245) + "@example.cm"), password), 422,
             "Field 'email' must be at most 254 characters"},
        Case{"EmailOf254", registration(name, quoted(repeated("a", 243) + "@example.cm"), password), 201, ""},
        Case{"PasswordOf5", registration(name, email, quoted("12345")), 422,
             "Field 'password' must be at least 6 characters"},
        Case{"PasswordOf5CodePointsIn10Bytes", registration(name, email, quoted("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")),
             422, "Field 'password' must be at least 6 characters"},
        Case{"PasswordWithSpacesCounts", registration(name, email, quoted("  12  ")), 201, ""},
        Case{"PasswordTooLong", registration(name, email, quoted(repeated("x", 1025))), 422,
             "Field 'password' must be at most 1024 bytes"},
        Case{"PasswordOf1024", registration(name, email, quoted(repeated("x", 1024))), 201, ""},
        Case{"BlankName", registration(quoted(" \t "), email, password), 422, "Field 'full_name' must not be blank"},
        Case{"NameTooLong", registration(quoted(repeated("a", 101)), email, password), 422,
             "Field 'full_name' must be at most 100 characters"},
        Case{"NameOf100CodePoints", registration(quoted(repeated("\xc3\xa9", 100)), email, password), 201, ""},
        Case{"PreferencesNotArray", registration(name, email, password, R"("food")"), 422,
             "Field 'preferences' must be an array of strings"},
        Case{"PreferenceNotString", registration(name, email, password, R"(["food", 3])"), 422,
             "Field 'preferences' must be an array of strings"},
        Case{"UnknownPreference", registration(name, email, password, R"(["food", "Food"])"), 422,
             "Field 'preferences'"},
        Case{"NullPreferences", registration(name, email, password, "null"), 201, ""},
        Case{"AllSixteenPreferences",
             registration(name, email, password,
                          R"(["food","culture","nature","history","art","shopping","nightlife","family",)"
                          R"("relax","romance","photo","sport","wildlife","hiking","luxury","events"])"),
             201, ""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

class LoginValidationTest : public SqliteServerTest, public testing::WithParamInterface<Case>
{
};

TEST_P(LoginValidationTest, AnswersAsExpected)
{
    const Case& c = GetParam();

    const HttpAnswer answer = callRaw("POST", "/login", c.body);

    EXPECT_EQ(answer.status, c.status) << answer.body;
    // The detail is always compared here, since every login case expects a refusal.
    EXPECT_THAT(answer.detail(), HasSubstr(c.detail));
}

// A badly formed email is not validated on login and simply fails to match an account, answering
// 401, while password type and length are still checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginValidationTest,
    testing::Values(Case{"NotJson", "email=ada", 400, "Malformed JSON body"},
                    Case{"Array", R"(["ada@example.cm","secret1"])", 422, "Request body must be a JSON object"},
                    Case{"MissingEmail", R"({"password":"secret1"})", 422, "Field 'email' is required"},
                    Case{"MissingPassword", R"({"email":"ada@example.cm"})", 422, "Field 'password' is required"},
                    Case{"NumberPassword", R"({"email":"ada@example.cm","password":123456})", 422,
                         "Field 'password' must be a string"},
                    Case{"PasswordTooLong", R"({"email":"ada@example.cm","password":")" + repeated("x", 1025) + "\"}",
                         422, "Field 'password' must be at most 1024 bytes"},
                    Case{"MalformedEmailIsJustUnknown", R"({"email":"nobody","password":"secret1"})", 401,
                         "Invalid email or password"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
