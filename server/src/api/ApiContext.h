#pragma once

#include "api/Authenticator.h"
#include "core/AccountValidator.h"
#include "core/CatalogueValidator.h"
#include "core/PasswordHasher.h"
#include "core/Settings.h"
#include "http/MediaFolder.h"

#include <boost/asio/any_io_executor.hpp>

#include <cstddef>

namespace db {
class Database;
}

// What endpoint handlers share: storage, settings, the password hasher, the pool for slow work and
// the served media folder.
struct ApiContext
{
    db::Database& database;
    const Settings& settings;
    const PasswordHasher& hasher;
    boost::asio::any_io_executor blockingPool;
    std::size_t blockingThreads;
    AccountValidator validator{settings.password, settings.account};
    CatalogueValidator catalogueValidator{settings.catalogue};
    MediaFolder media{std::filesystem::path(settings.dataDir) / "media"};
    Authenticator authenticator{database};
};
