#pragma once

#include "db/Connection.h"

#include <functional>
#include <string>
#include <unordered_map>

struct pg_conn;

namespace db {

// A libpq connection. Statements use "?" placeholders, rewritten here to PostgreSQL's $1, $2...
// A connection lost between statements is re-established before the next one. Each statement text is
// parsed once per connection and kept as a prepared statement; it is still planned for the values of
// each call, as an unprepared one would be.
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
    void configureSession();
    const std::string& preparedName(std::string_view sql);   // parameter types as the statement implies them
    std::int64_t run(std::string_view sql, const Params& params, Rows* rows);

    pg_conn* m_conn = nullptr;
    bool m_inTransaction = false;

    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_prepared;   // SQL to name
    std::uint64_t m_lastStatement = 0;
};

} // namespace db
