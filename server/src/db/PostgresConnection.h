#pragma once

#include "db/Connection.h"

#include <string>

struct pg_conn;

namespace db {

// A libpq connection. Statements use "?" placeholders, rewritten here to PostgreSQL's $1, $2...
// A connection lost between statements is re-established before the next one.
class PostgresConnection final : public Connection
{
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    Dialect dialect() const override { return Dialect::Postgres; }
    Rows query(std::string_view sql, const Params& params) override;
    std::int64_t exec(std::string_view sql, const Params& params) override;
    void execScript(std::string_view sql) override;

    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void lockForMigrations() override;

    static std::string numberedPlaceholders(std::string_view sql);

private:
    void ensureConnected();
    std::int64_t run(std::string_view sql, const Params& params, Rows* rows);

    pg_conn* m_conn = nullptr;
    bool m_inTransaction = false;
};

} // namespace db
