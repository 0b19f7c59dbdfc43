#pragma once

#include "db/UserRecord.h"

#include <boost/json/object.hpp>

// USER on the wire: {"id", "full_name", "email", "preferences", "avatar" (null when none)}.
boost::json::object userJson(const UserRecord& user);
