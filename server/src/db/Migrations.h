#pragma once

namespace db {

class Database;

// Brings the schema to the newest version, one transaction for all pending steps, recording each
// applied version in schema_migrations. Several processes starting together take turns.
void migrate(Database& database);

} // namespace db
