#include "db/SqliteConnection.h"

#include "core/Settings.h"

#include <sqlite3.h>

#include <memory>

namespace db {

namespace {

// Leaves a cached statement ready for its next use, whatever happened to this one; a statement left
// unreset would also hold its read transaction open.
struct StatementReset
{
    void operator()(sqlite3_stmt* statement) const
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

using StatementUse = std::unique_ptr<sqlite3_stmt, StatementReset>;

// Global memory statistics take a process-wide mutex on every allocation; nothing reads them. The
// setting is only accepted before SQLite initialises, which the first connection does.
void configureLibraryOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs)
{
    configureLibraryOnce();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw DatabaseError("cannot open SQLite database: " + message);
    }
    try {
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        m_statements = std::make_unique<SqliteStatementCache>(m_db, constants::preparedStatementsPerConnection);
        // Sorts and statement journals in memory: a query never needs a new file descriptor, which a
        // server holding many connections may not have to spare.
        execScript("PRAGMA journal_mode = WAL;"
                   "PRAGMA synchronous = FULL;"
                   "PRAGMA foreign_keys = ON;"
                   "PRAGMA temp_store = MEMORY;");
    } catch (...) {
        m_statements.reset();
        sqlite3_close(m_db);
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    m_statements.reset();
    sqlite3_close(m_db);
}

Rows SqliteConnection::query(std::string_view sql, const Params& params)
{
    return run(sql, params);
}

std::int64_t SqliteConnection::exec(std::string_view sql, const Params& params)
{
    run(sql, params);
    return sqlite3_changes64(m_db);
}

void SqliteConnection::execScript(std::string_view sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw DatabaseError("SQLite: " + message);
    }
}

void SqliteConnection::begin()
{
    // IMMEDIATE takes the write lock up front: a deferred transaction that later writes can fail
    // with SQLITE_BUSY at once instead of waiting its turn.
    execScript("BEGIN IMMEDIATE");
}

void SqliteConnection::commit()
{
    execScript("COMMIT");
}

void SqliteConnection::rollback() noexcept
{
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::lockForMigrations()
{
    // BEGIN IMMEDIATE already excludes every other writer.
}

Rows SqliteConnection::run(std::string_view sql, const Params& params)
{
    sqlite3_stmt* raw = m_statements->prepared(sql);
    const StatementUse use(raw);

    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&params[i]))
            rc = sqlite3_bind_int64(raw, index, *number);
        else if (const auto* real = std::get_if<double>(&params[i]))
            rc = sqlite3_bind_double(raw, index, *real);
        else if (const auto* text = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(raw, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(raw, index);
        if (rc != SQLITE_OK)
            throw DatabaseError(std::string("SQLite: ") + sqlite3_errmsg(m_db));
    }

    Rows rows;
    const int columns = sqlite3_column_count(raw);
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DatabaseError(std::string("SQLite: ") + sqlite3_errmsg(m_db));
        std::vector<std::optional<std::string>> cells;
        cells.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            if (sqlite3_column_type(raw, column) == SQLITE_NULL) {
                cells.emplace_back();
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            cells.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, column))));
        }
        rows.emplace_back(std::move(cells));
    }
    return rows;
}

} // namespace db
