#pragma once

#include "core/DestinationRecord.h"
#include "db/Connection.h"
#include "db/SeedRevision.h"

#include <cstdint>
#include <vector>

// Brings the seed's own places in a database up to the seed file's revision, as recorded in
// seed_revisions. A database seeded before revisions were recorded stands at revision 0. Places users
// added, their photos and the fields a revision does not name are left as they are.
class SeedUpgrade
{
public:
    explicit SeedUpgrade(db::Connection& connection) : m_connection(connection) {}

    bool isBehind();
    // After seeding from the file, which holds every revision already.
    void recordAll();
    // Applies each revision newer than the recorded one, taking the values from the file's places.
    void apply(const std::vector<DestinationRecord>& seedPlaces);

private:
    std::int64_t appliedRevision();
    void merge(const SeedRevision::Merge& joining);
    void correct(const DestinationRecord& place, const std::vector<SeedField>& fields);
    bool isSeedPlace(std::string_view id);
    void record(const SeedRevision& revision);

    db::Connection& m_connection;
};
