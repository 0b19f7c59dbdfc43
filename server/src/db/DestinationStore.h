#pragma once

#include "core/DestinationFilter.h"
#include "core/DestinationRecord.h"
#include "db/CatalogueVersion.h"
#include "db/Connection.h"
#include "db/SearchIndex.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The destinations table with what hangs off it: the folded tags, the text index and the photos.
// Lists come back complete, `images` included.
class DestinationStore
{
public:
    explicit DestinationStore(db::Connection& connection) : m_connection(connection) {}

    // False when a place with this id exists already (it is left as it was).
    bool insert(const DestinationRecord& place, std::int64_t now);
    // Also by the id of a place merged into another one, which answers the place it joined. An id that
    // could name no place (CatalogueValidator::isPossibleId) finds nothing without a query.
    std::optional<DestinationRecord> find(std::string_view id);
    bool exists(std::string_view id);
    // The place's photos and the old ids naming it go to `intoId`, then the place is removed and its
    // id names `intoId` from now on. Its favourites must have been moved first.
    void merge(std::string_view id, std::string_view intoId);
    // Folds the stored name, quartier, tags and descriptions into the look-ups again, after an update.
    void reindex(std::string_view id);
    // The same for every place, after a schema step changed what the look-ups hold.
    void reindexAll();
    std::int64_t count();
    CatalogueVersion version();

    // Places passing every part of the filter, from the index of the catalogue at `version` (its
    // current one, as version() read it), which the first search after a change loads.
    FoundPlaces search(const DestinationFilter& filter, std::size_t limit, CurrentSearchIndex& index,
                       CatalogueVersion version);

    // Candidates for a ranking, without their photos: attachPhotos() completes the places kept.
    // Places of one of the categories or with one of the folded tags, most popular first.
    std::vector<DestinationRecord> withCategoryOrTag(const std::vector<std::string>& categories,
                                                     const std::vector<std::string>& tagKeys, std::size_t limit);
    std::vector<DestinationRecord> mostPopular(std::size_t limit);

    void attachPhotos(const std::vector<DestinationRecord*>& places);

    // The places within `km` of `centre`, itself left out, nearest first (then by id), at most `limit`.
    struct Nearby
    {
        DestinationRecord place;
        double distanceKm = 0;
    };
    std::vector<Nearby> near(const DestinationRecord& centre, double km, std::size_t limit);

    enum class PhotoOutcome { added, full, noSuchPlace };
    struct PhotoAddition
    {
        PhotoOutcome outcome = PhotoOutcome::noSuchPlace;
        std::vector<std::string> images;   // the place's photos afterwards, oldest first
    };
    // Adds the photo unless the place (or the place its old id joined) has `maxPhotos` already. Inside a
    // transaction, which the place's row lock (or SQLite's write lock) turns into one step, so that
    // uploads racing each other never go beyond the maximum.
    PhotoAddition addPhoto(std::string_view id, const std::string& path, const std::string& uploadedBy,
                           std::size_t maxPhotos);

private:
    void index(const DestinationRecord& place);
    std::vector<DestinationRecord> read(const std::string& sql, const db::Params& params);
    // Every place, whole, with its folded texts.
    std::shared_ptr<const SearchIndex> loadSearchIndex();
    std::vector<std::string> photosOf(const std::string& id);
    void attachPhotos(std::vector<DestinationRecord>& places);
    std::string byPopularity() const;

    db::Connection& m_connection;
};
