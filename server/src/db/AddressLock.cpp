#include "db/AddressLock.h"

#include <string>

namespace db {

void lockAddress(Connection& connection, AddressCount count, std::string_view address)
{
    if (connection.dialect() != Dialect::Postgres)
        return;
    // The two-key form keeps these locks apart from the single-key migration lock.
    connection.exec("SELECT pg_advisory_xact_lock(CAST(? AS INTEGER), hashtext(?))",
                     {static_cast<std::int64_t>(count), std::string(address)});
}

} // namespace db
