#include "db/Migrations.h"

#include "core/Clock.h"
#include "db/Database.h"

#include <iterator>
#include <string>
#include <string_view>

namespace db {

namespace {

struct Migration
{
    std::int64_t version;
    std::string_view name;
    std::string_view sql;   // written in the SQL that SQLite and PostgreSQL share
};

// Append only: a released step is never edited, a change is a new step.
constexpr Migration migrations[] = {
    {1, "accounts", R"sql(
        CREATE TABLE users (
            id TEXT PRIMARY KEY,
            full_name TEXT NOT NULL,
            email TEXT NOT NULL,
            email_key TEXT NOT NULL UNIQUE,
            password_hash TEXT NOT NULL,
            preferences TEXT NOT NULL DEFAULT '[]',
            avatar TEXT,
            created_at BIGINT NOT NULL
        );
        CREATE TABLE sessions (
            token_hash TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            created_at BIGINT NOT NULL,
            expires_at BIGINT NOT NULL
        );
        CREATE INDEX sessions_user_idx ON sessions(user_id);
        CREATE INDEX sessions_expiry_idx ON sessions(expires_at);
        CREATE TABLE login_failures (
            address TEXT NOT NULL,
            failed_at BIGINT NOT NULL
        );
        CREATE INDEX login_failures_address_idx ON login_failures(address, failed_at);
    )sql"},
};

} // namespace

void migrate(Database& database)
{
    database.transaction([](Connection& connection) {
        connection.lockForMigrations();
        connection.execScript("CREATE TABLE IF NOT EXISTS schema_migrations ("
                              " version BIGINT PRIMARY KEY,"
                              " name TEXT NOT NULL,"
                              " applied_at BIGINT NOT NULL)");
        const Rows rows = connection.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        const std::int64_t current = rows.at(0).integer(0);
        if (current > std::end(migrations)[-1].version)
            throw DatabaseError("the database schema (version " + std::to_string(current)
                                + ") is newer than this server; upgrade the server");
        for (const Migration& migration : migrations) {
            if (migration.version <= current)
                continue;
            connection.execScript(migration.sql);
            connection.exec("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                            {migration.version, std::string(migration.name), unixNow()});
        }
    });
}

} // namespace db
