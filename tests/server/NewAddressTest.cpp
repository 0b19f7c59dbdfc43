// A new account's address needs a dot in its domain; accounts registered before that rule keep signing in.
#include "support/ServerHarness.h"

#include "core/EmailKey.h"
#include "core/PasswordHasher.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

using boost::json::array;
using boost::json::object;

namespace {

// All other fields are valid, so the status depends on the address alone.
object newAccount(const std::string& email)
{
    return {{"full_name", "Amélie"}, {"email", email}, {"password", "secret1"}, {"preferences", array{}}};
}

struct AddressCase
{
    std::string email;
    int status;
};

} // namespace

class NewAddressTest : public BackendTest
{
};

INSTANTIATE_TEST_SUITE_P(Backends, NewAddressTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST_P(NewAddressTest, RegistrationNeedsADotInTheDomain)
{
    // The refusal is the one an address without any domain already gets.
    const HttpAnswer noDomain = call("POST", "/register", newAccount("amelie@"));
    ASSERT_EQ(noDomain.status, 422) << noDomain.body;

    // Each refused address has no dot inside its domain (a dot before the @ does not count) or an
    // empty part on one side of the @ or of the dot; the surrounding spaces of the last address
    // are accepted.
    const AddressCase cases[] = {
        {"amelie@exemple", 422},
        {"amelie.n@exemple", 422},
        {"amelie@.cm", 422},
        {"amelie@exemple.", 422},
        {"@exemple.cm", 422},
        {"amelie@exemple.cm", 201},
        {" amelie@mail.exemple.cm ", 201},
    };
    // The two accepted addresses differ, so neither one is refused as already registered.
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.email);
        const HttpAnswer answer = call("POST", "/register", newAccount(c.email));
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (c.status == 422)
            EXPECT_EQ(answer.detail(), noDomain.detail());
    }
}

TEST_P(NewAddressTest, AnAccountRegisteredBeforeTheRuleStillSignsIn)
{
    // Registration would refuse this address, so the account is written straight into users with a
    // key and hash made the way the server makes them.
    const std::string email = "amelie@exemple";
    const PasswordHasher hasher;
    openDatabase()->withConnection([&](db::Connection& connection) {
        connection.exec("INSERT INTO users (id, full_name, email, email_key, password_hash, created_at)"
                        " VALUES (?, 'Amélie', ?, ?, ?, ?)",
                        {std::string("b0000000000000000000000000000001"), email, EmailKey::of(email),
                         hasher.hash("secret1"), std::int64_t{100}});
    });

    const HttpAnswer answer = call("POST", "/login", object{{"email", email}, {"password", "secret1"}});

    ASSERT_EQ(answer.status, 200) << answer.body;
    // The answer gives back the stored address unchanged.
    EXPECT_EQ(answer.json().at("user").at("email").as_string(), email);
}
