#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One place of the catalogue, as stored and as sent (the keys of the Destination record). Its texts are
// French; three of them may also have an English version.
struct DestinationRecord
{
    std::string id;
    std::string name;
    std::string quartier;
    std::string category;
    std::string description;
    std::vector<std::string> tags;
    std::string image;                  // path under /media/ or a full URL; "" when none
    std::vector<std::string> images;    // uploaded photos, oldest first
    std::int64_t avgPriceFcfa = 0;
    std::string bestTime;
    std::int64_t popularity = 0;
    double lat = 0;
    double lng = 0;
    std::optional<std::int64_t> foundedYear;
    std::optional<std::string> history;
    std::optional<std::string> mapsUrl;
    std::optional<std::string> createdBy;   // the user who added it; none for the seed
    // What an English reader is shown for `description`, `bestTime` and `history`; none (or empty)
    // where the place has no English text, such as the places users add, and the French one is shown.
    std::optional<std::string> descriptionEn;
    std::optional<std::string> bestTimeEn;
    std::optional<std::string> historyEn;
};
