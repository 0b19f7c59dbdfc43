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

// "postgresql://u@h:p/db?x" with the database name replaced.
std::string withDatabaseName(const std::string& url, const std::string& name);

} // namespace postgres_test_database
