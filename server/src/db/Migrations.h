#pragma once

#include <cstdint>
#include <optional>

namespace db {

class Database;

// Brings the schema to the newest version, one transaction for all pending steps, recording each
// applied version in schema_migrations. Several processes starting together take turns. What a step
// asks an operator to look at is written to standard error. Tests stop at an older version to build
// a database as an older server left it.
void migrate(Database& database, std::optional<std::int64_t> upToVersion = std::nullopt);

} // namespace db
