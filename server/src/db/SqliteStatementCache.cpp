/*
 * Keeps one prepared statement per distinct SQL text, looked up by string_view without building a
 * string. The statements it returns stay owned by the cache. clear finalizes them on the next miss
 * at capacity and on destruction.
 */
#include "db/SqliteStatementCache.h"

#include "db/DatabaseError.h"

#include <sqlite3.h>

namespace db {

SqliteStatementCache::~SqliteStatementCache()
{
    clear();
}

sqlite3_stmt* SqliteStatementCache::prepared(std::string_view sql)
{
    if (const auto found = m_statements.find(sql); found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr)
        != SQLITE_OK)
        throw DatabaseError(std::string("SQLite: ") + sqlite3_errmsg(m_db));
    if (!statement)
        throw DatabaseError("SQLite: no statement in the text");
    // With capacity 2, a third distinct text finalizes both cached statements before it is stored.
    if (m_statements.size() >= m_capacity)
        clear();
    m_statements.emplace(std::string(sql), statement);
    return statement;
}

void SqliteStatementCache::clear()
{
    for (const auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
}

} // namespace db
