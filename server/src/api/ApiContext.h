#pragma once

#include "api/Authenticator.h"
#include "core/AccountValidator.h"
#include "core/PasswordHasher.h"
#include "core/Settings.h"

#include <boost/asio/any_io_executor.hpp>

namespace db {
class Database;
}

// What endpoint handlers share: storage, settings, the password hasher and the pool for slow work.
struct ApiContext
{
    db::Database& database;
    const Settings& settings;
    const PasswordHasher& hasher;
    boost::asio::any_io_executor blockingPool;
    AccountValidator validator{settings.password, settings.account};
    Authenticator authenticator{database};
};
