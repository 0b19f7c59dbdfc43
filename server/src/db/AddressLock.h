#pragma once

#include "db/Connection.h"

#include <string_view>

namespace db {

// What a per-address count guards: each kind of count has its own lock.
enum class AddressCount : std::int64_t { failedLogins = 1, registrations = 2 };

// Inside a transaction: makes the transactions that count and record for the same client address take
// turns until commit, so parallel requests cannot all read the count before any of them adds to it.
// SQLite needs nothing: its transactions begin IMMEDIATE and so already exclude one another.
void lockAddress(Connection& connection, AddressCount count, std::string_view address);

} // namespace db
