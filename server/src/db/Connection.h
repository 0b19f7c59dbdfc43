#pragma once

#include "db/Row.h"

#include <string_view>

namespace db {

enum class Dialect { Sqlite, Postgres };

// One open connection of either driver. Used by one thread at a time (the Database pool hands it out).
class Connection
{
public:
    virtual ~Connection() = default;

    // For the few statements the two databases write differently (their text indexes).
    virtual Dialect dialect() const = 0;

    virtual Rows query(std::string_view sql, const Params& params = {}) = 0;
    virtual std::int64_t exec(std::string_view sql, const Params& params = {}) = 0;   // rows changed
    virtual void execScript(std::string_view sql) = 0;   // several statements, no parameters

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

    // Inside a transaction: keeps other processes from migrating or seeding the same database meanwhile.
    virtual void lockForMigrations() = 0;
};

} // namespace db
