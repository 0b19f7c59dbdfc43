#pragma once

#include "db/Connection.h"
#include "db/SqliteStatementCache.h"

#include <memory>

#include <string>

struct sqlite3;

namespace db {

// A SQLite connection in WAL mode with foreign keys on and synchronous=FULL, so that whatever was
// answered as saved survives a kill or a power cut. Opened without SQLite's own per-connection mutex:
// the Database pool already gives a connection to one thread at a time.
class SqliteConnection final : public Connection
{
public:
    SqliteConnection(const std::string& path, int busyTimeoutMs);
    ~SqliteConnection() override;

    Dialect dialect() const override { return Dialect::Sqlite; }
    Rows query(std::string_view sql, const Params& params) override;
    std::int64_t exec(std::string_view sql, const Params& params) override;
    void execScript(std::string_view sql) override;

    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void lockForMigrations() override;

private:
    Rows run(std::string_view sql, const Params& params);

    sqlite3* m_db = nullptr;
    std::unique_ptr<SqliteStatementCache> m_statements;
};

} // namespace db
