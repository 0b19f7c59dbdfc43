#pragma once

#include "core/DestinationRecord.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace db {
class Database;
}

// The catalogue of Yaoundé shipped with the server (a JSON array of places, the keys of the
// Destination record without `images`, with `description_en`, `best_time_en` and `history_en` beside
// the French texts), loaded into a database whose catalogue is empty, and the source of the corrected
// values for one seeded by an earlier file.
class SeedCatalogue
{
public:
    struct Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // Every record checked; throws Error naming the file, the place and the field at fault.
    static std::vector<DestinationRecord> read(const std::filesystem::path& file);

    // Reads the file and adds its places in one transaction, only while the destinations table is empty;
    // a catalogue seeded by an earlier file instead has its seed places brought up to this one's
    // revision (SeedUpgrade). The file is read only when there is something to do. Servers starting
    // together on one database take turns, so this happens once. Returns how many places were added.
    static std::size_t loadOrUpgrade(db::Database& database, const std::filesystem::path& file);
};
