#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The prepared statements of one SQLite connection, by their SQL text, so that a query is parsed and
// planned once per connection rather than once per request. Bounded: when full it starts afresh, which
// only costs the next calls a parse.
class SqliteStatementCache
{
public:
    SqliteStatementCache(sqlite3* db, std::size_t capacity) : m_db(db), m_capacity(capacity) {}
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // Ready to bind and step; throws DatabaseError when the SQL does not compile.
    sqlite3_stmt* prepared(std::string_view sql);
    void clear();

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* m_db;
    std::size_t m_capacity;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> m_statements;
};

} // namespace db
