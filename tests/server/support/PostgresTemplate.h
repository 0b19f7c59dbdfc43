#pragma once

#include <string>

namespace postgres_test_database {

// The name of a database inside the server of `adminUrl` holding what a first start of this build leaves
// in an empty database (its schema and the seed catalogue). It is made once per build and seed, by the
// first test process that needs it while the others wait, so that test databases are copies instead of
// migrating and seeding each time.
std::string seededTemplate(const std::string& adminUrl);

} // namespace postgres_test_database
