#pragma once

#include <optional>
#include <string>

// A throw-away PostgreSQL database for this test process, created on first use inside the server
// named by KOLAVIA_TEST_PG_URL and dropped when the tests end.
namespace postgres_test_database {

// Nothing when KOLAVIA_TEST_PG_URL is not set.
std::optional<std::string> url();

// Empties the database (schema included) so that the next server starts from nothing.
void reset();

// Replaces the database by a copy of the seeded template: as a first server start leaves it, schema
// and seed catalogue, without the time that start takes. Nothing when KOLAVIA_TEST_PG_URL is not set.
std::optional<std::string> resetToSeed();

// Another database of this process beside url()'s, also a copy of the seeded template, for a server
// that outlives one test; dropped when the tests end. Nothing when KOLAVIA_TEST_PG_URL is not set.
std::optional<std::string> seededDatabase();

// "postgresql://u@h:p/db?x" with the database name replaced.
std::string withDatabaseName(const std::string& url, const std::string& name);

} // namespace postgres_test_database
