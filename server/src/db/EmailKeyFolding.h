#pragma once

#include "db/Connection.h"

#include <string>
#include <vector>

namespace db {

// Brings the e-mail keys of existing accounts to the folded form (EmailKey::of). Where several accounts
// fold to one key, none is merged or locked out: the one already holding that key, else the oldest,
// takes it, and the others keep their former key, which their exact former spelling still finds.
// Answers one line per such collision for the operator, naming the accounts.
std::vector<std::string> foldEmailKeys(Connection& connection);

} // namespace db
