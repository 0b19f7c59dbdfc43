#pragma once

#include "api/Authenticator.h"
#include "core/AccountValidator.h"
#include "core/CatalogueValidator.h"
#include "core/PasswordHasher.h"
#include "core/Settings.h"
#include "db/SearchIndex.h"
#include "http/MediaFolder.h"

#include <boost/asio/any_io_executor.hpp>

#include <cstddef>
#include <memory>

class EventRelay;

namespace db {
class Database;
}

// What endpoint handlers share: storage, settings, the password hasher, the pool for slow work, the
// relay of live events, the served media folder and the search index.
struct ApiContext
{
    db::Database& database;
    const Settings& settings;
    const PasswordHasher& hasher;
    boost::asio::any_io_executor blockingPool;
    std::size_t blockingThreads;
    EventRelay& events;   // woken after a commit that recorded events
    AccountValidator validator{settings.password, settings.account};
    CatalogueValidator catalogueValidator{settings.catalogue};
    MediaFolder media{std::filesystem::path(settings.dataDir) / "media"};
    Authenticator authenticator{database};
    // What searches rank by, for the catalogue's current revision (shared: the context is moved once).
    std::shared_ptr<CurrentSearchIndex> searchIndex = std::make_shared<CurrentSearchIndex>();
};
