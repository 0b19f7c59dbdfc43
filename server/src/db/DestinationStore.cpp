/*
 * Reads and writes catalogue places over one borrowed connection, and keeps two derived tables,
 * destination_tags and destination_search, in step with the destinations rows. Every place read
 * goes through read() and placeFrom(), which rely on the fixed column order of `columns`. Photo
 * paths are added afterwards by attachPhotos() in batches, so callers that trim a list first only
 * query photos for the places they keep. insert(), reindex() and reindexAll() all end in index(),
 * which writes the folded texts that loadSearchIndex() later reads back into an in-memory
 * SearchIndex. Old ids of merged places resolve through destination_aliases in find() and
 * addPhoto().
 */
#include "db/DestinationStore.h"

#include "core/CatalogueValidator.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/SearchText.h"
#include "core/Settings.h"
#include "db/StringListColumn.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

namespace {

// placeFrom() reads these columns by position and loadSearchIndex() counts them: there are 19, so
// the folded texts appended after them start at index 19. Adding or reordering a column means
// changing placeFrom() in step.
constexpr std::string_view columns =
    "d.id, d.name, d.quartier, d.category, d.description, d.tags, d.image, d.avg_price_fcfa, d.best_time,"
    " d.popularity, d.lat, d.lng, d.founded_year, d.history, d.maps_url, d.created_by, d.description_en,"
    " d.best_time_en, d.history_en";

// Keeps IN lists well below either database's limit on parameters.
constexpr std::size_t idsPerQuery = 500;

// Maps one row selected with `columns` to a record by position. `images` stays empty here and is
// filled by attachPhotos(). Tags are stored as one text column and decoded into a list.
DestinationRecord placeFrom(const db::Row& row)
{
    DestinationRecord place;
    place.id = row.text(0);
    place.name = row.text(1);
    place.quartier = row.text(2);
    place.category = row.text(3);
    place.description = row.text(4);
    place.tags = db::stringListFrom(row.text(5), "tags");
    place.image = row.text(6);
    place.avgPriceFcfa = row.integer(7);
    place.bestTime = row.text(8);
    place.popularity = row.integer(9);
    place.lat = row.real(10);
    place.lng = row.real(11);
    place.foundedYear = row.optionalInteger(12);
    place.history = row.optionalText(13);
    place.mapsUrl = row.optionalText(14);
    place.createdBy = row.optionalText(15);
    place.descriptionEn = row.optionalText(16);
    place.bestTimeEn = row.optionalText(17);
    place.historyEn = row.optionalText(18);
    return place;
}

// An absent optional becomes a SQL NULL rather than an empty string, so optionalText() reads the
// column back as absent.
db::Param optional(const std::optional<std::string>& value)
{
    return value ? db::Param(*value) : db::Param(nullptr);
}

// Builds the markers for an IN list: 3 gives "?, ?, ?". A count of 0 gives an empty string, which
// the callers never pass: withCategoryOrTag() checks for empty lists, and attachPhotos() only
// builds a batch while places remain.
std::string placeholders(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i ? ", ?" : "?";
    return text;
}

// Conditions keeping the places of the box around the circle, for the position index; the corners
// the circle leaves out are dropped by distance afterwards.
void narrowToCircle(geo::Point centre, double km, std::vector<std::string>& conditions, db::Params& params)
{
    // The latitude range is always added. The longitude range is skipped when the box spans every
    // longitude. When the box crosses the antimeridian, the range wraps, so a place matches on
    // either side; that case is parenthesised so it stays grouped when near() joins the conditions
    // with AND.
    const auto box = geo::BoundingBox::around(centre, km);
    conditions.push_back("d.lat >= ? AND d.lat <= ?");
    params.emplace_back(box.minLat);
    params.emplace_back(box.maxLat);
    if (!box.allLongitudes) {
        conditions.push_back(box.crossesAntimeridian ? "(d.lng >= ? OR d.lng <= ?)" : "d.lng >= ? AND d.lng <= ?");
        params.emplace_back(box.minLng);
        params.emplace_back(box.maxLng);
    }
}

// Photo ids sort in the order of their upload: the table orders a place's photos by the second of
// their upload, then by id, and several may come within one second.
std::string photoId()
{
    // Sixteen zero-padded hex digits of microseconds sort as text in time order; for example, one
    // second after the epoch gives 00000000000f4240. The random hex that follows keeps two ids
    // from the same microsecond apart.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    char time[17];
    std::snprintf(time, sizeof time, "%016llx", static_cast<unsigned long long>(micros));
    return time + random_text::hex(constants::storedNameBytes);
}

} // namespace

bool DestinationStore::insert(const DestinationRecord& place, std::int64_t now)
{
    // RETURNING id yields a row only when a row was inserted. On an id conflict, DO NOTHING
    // returns no row, so an empty result marks an existing place, and the look-ups are written
    // only for a new one.
    const db::Rows inserted = m_connection.query(
        "INSERT INTO destinations (id, name, quartier, category, description, tags, image, avg_price_fcfa,"
        " best_time, popularity, lat, lng, founded_year, history, maps_url, created_by, created_at,"
        " description_en, best_time_en, history_en)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (id) DO NOTHING RETURNING id",
        {place.id, place.name, place.quartier, place.category, place.description,
         db::stringListText(place.tags), place.image, place.avgPriceFcfa,
         place.bestTime, place.popularity, place.lat, place.lng,
         place.foundedYear ? db::Param(*place.foundedYear) : db::Param(nullptr), optional(place.history),
         optional(place.mapsUrl), optional(place.createdBy), now, optional(place.descriptionEn),
         optional(place.bestTimeEn), optional(place.historyEn)});
    if (inserted.empty())
        return false;
    index(place);
    return true;
}

void DestinationStore::reindex(std::string_view id)
{
    // Reads the stored row rather than taking a record, so the look-ups match what is in the
    // table; an unknown id changes nothing. The old look-up rows are deleted first because index()
    // only inserts.
    const auto places = read("SELECT " + std::string(columns) + " FROM destinations d WHERE d.id = ?", {std::string(id)});
    if (places.empty())
        return;
    m_connection.exec("DELETE FROM destination_tags WHERE destination_id = ?", {std::string(id)});
    m_connection.exec("DELETE FROM destination_search WHERE destination_id = ?", {std::string(id)});
    index(places.front());
}

void DestinationStore::reindexAll()
{
    // Empties both look-up tables, then rebuilds them from every destinations row.
    m_connection.exec("DELETE FROM destination_tags");
    m_connection.exec("DELETE FROM destination_search");
    for (const DestinationRecord& place : read("SELECT " + std::string(columns) + " FROM destinations d", {}))
        index(place);
}

void DestinationStore::index(const DestinationRecord& place)
{
    // Tags that fold to an empty key are skipped. The set writes each distinct key to
    // destination_tags once, while foldedTags keeps every key, repeats included, space-joined in
    // list order. So two tags folding alike give one row but appear twice in the text.
    std::set<std::string> tagKeys;
    std::string foldedTags;
    for (const std::string& tag : place.tags) {
        std::string key = search_text::fold(tag);
        if (key.empty())
            continue;
        foldedTags += (foldedTags.empty() ? "" : " ") + key;
        tagKeys.insert(std::move(key));
    }
    for (const std::string& key : tagKeys)
        m_connection.exec("INSERT INTO destination_tags (destination_id, tag_key) VALUES (?, ?)", {place.id, key});
    // Never NULL: SQLite looks for short words in the folded texts joined into one.
    m_connection.exec(
        "INSERT INTO destination_search (destination_id, name, quartier, tags, description, description_en)"
        " VALUES (?, ?, ?, ?, ?, ?)",
        {place.id, search_text::fold(place.name), search_text::fold(place.quartier), foldedTags,
         search_text::fold(place.description), search_text::fold(place.descriptionEn.value_or(""))});
}

std::optional<DestinationRecord> DestinationStore::find(std::string_view id)
{
    // An impossible id returns before any query. The direct id is tried before the alias table, so
    // a live place's own id wins over an alias with the same old id. Photos are attached only to
    // the place found.
    if (!CatalogueValidator::isPossibleId(id))
        return std::nullopt;
    auto places = read("SELECT " + std::string(columns) + " FROM destinations d WHERE d.id = ?", {std::string(id)});
    if (places.empty())
        places = read("SELECT " + std::string(columns)
                          + " FROM destination_aliases a JOIN destinations d ON d.id = a.destination_id"
                            " WHERE a.old_id = ?",
                      {std::string(id)});
    if (places.empty())
        return std::nullopt;
    attachPhotos(places);
    return std::move(places.front());
}

bool DestinationStore::exists(std::string_view id)
{
    // Unlike find(), this looks at destinations only, so the old id of a merged place does not
    // count.
    return !m_connection.query("SELECT 1 FROM destinations WHERE id = ?", {std::string(id)}).empty();
}

void DestinationStore::merge(std::string_view id, std::string_view intoId)
{
    // The parameters are ordered (into, from) for both UPDATEs. Repointing aliases that named `id`
    // makes them name `intoId`, so after chains of merges find() still resolves any old id with
    // one join. The new alias is written last, as an upsert.
    const db::Params ids{std::string(intoId), std::string(id)};
    m_connection.exec("UPDATE destination_photos SET destination_id = ? WHERE destination_id = ?", ids);
    m_connection.exec("UPDATE destination_aliases SET destination_id = ? WHERE destination_id = ?", ids);
    m_connection.exec("DELETE FROM destinations WHERE id = ?", {std::string(id)});
    m_connection.exec("INSERT INTO destination_aliases (old_id, destination_id) VALUES (?, ?)"
                      " ON CONFLICT (old_id) DO UPDATE SET destination_id = excluded.destination_id",
                      {std::string(id), std::string(intoId)});
}

std::int64_t DestinationStore::count()
{
    return m_connection.query("SELECT COUNT(*) FROM destinations").at(0).integer(0);
}

CatalogueVersion DestinationStore::version()
{
    // Expects catalogue_revision to hold a row; its revision is the version that search() keys the
    // index on.
    return {m_connection.query("SELECT revision FROM catalogue_revision").at(0).integer(0)};
}

FoundPlaces DestinationStore::search(const DestinationFilter& filter, std::size_t limit, CurrentSearchIndex& index,
                                    CatalogueVersion version)
{
    // `index.at` gets the version and a loader that runs loadSearchIndex() on this connection.
    // Keeping the returned shared pointer in the result keeps that index alive while the caller
    // holds the result.
    FoundPlaces found{index.at(version, [this] { return loadSearchIndex(); }), {}};
    found.places = found.index->search(filter, limit);
    return found;
}

std::shared_ptr<const SearchIndex> DestinationStore::loadSearchIndex()
{
    std::vector<SearchIndex::Entry> entries;
    const db::Rows rows = m_connection.query(
        "SELECT " + std::string(columns)
        + ", s.name, s.quartier, s.tags, s.description, s.description_en"
          " FROM destinations d JOIN destination_search s ON s.destination_id = d.id");
    entries.reserve(rows.size());
    // `folded` is the column count, 19, so the five search texts sit at 19 to 23. The two
    // descriptions are joined with a space into one entry field.
    constexpr auto folded = static_cast<std::size_t>(std::count(columns.begin(), columns.end(), ',') + 1);
    for (const db::Row& row : rows) {
        entries.push_back({placeFrom(row), row.text(folded), row.text(folded + 1), row.text(folded + 2),
                           row.text(folded + 3) + ' ' + row.text(folded + 4)});
    }
    // Pointers are taken only after `entries` is fully built, since push_back may reallocate.
    // Photos are attached in place before `entries` is moved into the index.
    std::vector<DestinationRecord*> places;
    places.reserve(entries.size());
    for (SearchIndex::Entry& entry : entries)
        places.push_back(&entry.place);
    attachPhotos(places);
    return std::make_shared<const SearchIndex>(std::move(entries));
}

std::vector<DestinationRecord> DestinationStore::withCategoryOrTag(const std::vector<std::string>& categories,
                                                                  const std::vector<std::string>& tagKeys,
                                                                  std::size_t limit)
{
    // With both lists empty, nothing is returned and no query runs. The parameters follow the
    // markers' order: categories, then tag keys, then the limit. For example, categories {a, b}
    // and tags {x} give "d.category IN (?, ?) OR d.id IN (… IN (?))" with a, b, x, limit.
    std::vector<std::string> conditions;
    db::Params params;
    if (!categories.empty()) {
        conditions.push_back("d.category IN (" + placeholders(categories.size()) + ")");
        params.insert(params.end(), categories.begin(), categories.end());
    }
    if (!tagKeys.empty()) {
        conditions.push_back("d.id IN (SELECT destination_id FROM destination_tags WHERE tag_key IN ("
                             + placeholders(tagKeys.size()) + "))");
        params.insert(params.end(), tagKeys.begin(), tagKeys.end());
    }
    if (conditions.empty())
        return {};
    std::string sql = "SELECT " + std::string(columns) + " FROM destinations d WHERE " + conditions.front();
    if (conditions.size() > 1)
        sql += " OR " + conditions.back();
    sql += " ORDER BY " + byPopularity() + " LIMIT ?";
    params.emplace_back(static_cast<std::int64_t>(limit));
    return read(sql, params);
}

std::vector<DestinationRecord> DestinationStore::mostPopular(std::size_t limit)
{
    // Ties on popularity break by name and then id, so the order is the same on every call.
    return read("SELECT " + std::string(columns) + " FROM destinations d ORDER BY " + byPopularity() + " LIMIT ?",
                {static_cast<std::int64_t>(limit)});
}

std::vector<DestinationRecord> DestinationStore::read(const std::string& sql, const db::Params& params)
{
    std::vector<DestinationRecord> places;
    for (const db::Row& row : m_connection.query(sql, params))
        places.push_back(placeFrom(row));
    return places;
}

void DestinationStore::attachPhotos(std::vector<DestinationRecord>& places)
{
    std::vector<DestinationRecord*> all;
    all.reserve(places.size());
    for (DestinationRecord& place : places)
        all.push_back(&place);
    attachPhotos(all);
}

void DestinationStore::attachPhotos(const std::vector<DestinationRecord*>& places)
{
    // The map keys are views into each record's id, so the records must stay in place during the
    // call. Ids go in batches of idsPerQuery: 1200 places take three queries, of 500, 500 and 200.
    // Rows arrive in created_at, id order, so each place's images are appended oldest first.
    std::map<std::string_view, DestinationRecord*> byId;
    for (DestinationRecord* place : places)
        byId.emplace(place->id, place);
    for (std::size_t start = 0; start < places.size(); start += idsPerQuery) {
        const std::size_t count = std::min(idsPerQuery, places.size() - start);
        db::Params ids;
        for (std::size_t i = start; i < start + count; ++i)
            ids.emplace_back(places[i]->id);
        const db::Rows rows = m_connection.query(
            "SELECT destination_id, path FROM destination_photos WHERE destination_id IN (" + placeholders(count)
                + ") ORDER BY created_at, id",
            ids);
        for (const db::Row& row : rows)
            byId.at(row.text(0))->images.push_back(row.text(1));
    }
}

std::vector<DestinationStore::Nearby> DestinationStore::near(const DestinationRecord& centre, double km,
                                                             std::size_t limit)
{
    const geo::Point point{centre.lat, centre.lng};
    // The centre is excluded by id. The conditions join as "WHERE d.id <> ? AND d.lat >= ? AND …",
    // and the parameters are pushed in the same order.
    std::vector<std::string> conditions{"d.id <> ?"};
    db::Params params{centre.id};
    narrowToCircle(point, km, conditions, params);
    std::string sql = "SELECT " + std::string(columns) + " FROM destinations d";
    for (std::size_t i = 0; i < conditions.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + conditions[i];

    std::vector<Nearby> nearby;
    // The box only narrows the query; the exact distance then drops its corners. With km = 10, a
    // place 12 km off diagonally can lie inside the box and is left out here.
    for (DestinationRecord& place : read(sql, params)) {
        const double distance = geo::distanceKm(point, {place.lat, place.lng});
        if (distance <= km)
            nearby.push_back({std::move(place), distance});
    }
    // Equal distances fall back to id, so the cut at `limit` is the same from call to call.
    std::sort(nearby.begin(), nearby.end(), [](const Nearby& a, const Nearby& b) {
        return a.distanceKm != b.distanceKm ? a.distanceKm < b.distanceKm : a.place.id < b.place.id;
    });
    // The list is trimmed before photos are fetched, so only the kept places cost a photo query.
    if (nearby.size() > limit)
        nearby.resize(limit);
    std::vector<DestinationRecord*> kept;
    for (Nearby& entry : nearby)
        kept.push_back(&entry.place);
    attachPhotos(kept);
    return nearby;
}

DestinationStore::PhotoAddition DestinationStore::addPhoto(std::string_view id, const std::string& path,
                                                           const std::string& uploadedBy, std::size_t maxPhotos)
{
    // On PostgreSQL, FOR UPDATE locks the place row, and on the alias join FOR UPDATE OF d locks
    // the destination rather than the alias. A second upload to the same place waits here until
    // the first commits, then counts its photo. SQLite takes no clause.
    const std::string lock = m_connection.dialect() == db::Dialect::Postgres ? " FOR UPDATE" : "";
    db::Rows place = m_connection.query("SELECT id FROM destinations WHERE id = ?" + lock, {std::string(id)});
    if (place.empty())
        place = m_connection.query("SELECT d.id FROM destination_aliases a JOIN destinations d ON d.id = a.destination_id"
                                   " WHERE a.old_id = ?" + std::string(lock.empty() ? "" : " FOR UPDATE OF d"),
                                   {std::string(id)});
    if (place.empty())
        return {};
    // The id returned is used from here on, so a photo sent to an old id lands on the place that
    // id joined.
    const std::string placeId = place.at(0).text(0);
    const std::int64_t count =
        m_connection.query("SELECT COUNT(*) FROM destination_photos WHERE destination_id = ?", {placeId}).at(0).integer(0);
    // With maxPhotos 5 and 5 stored, the result is `full` with the current list and nothing is
    // inserted. An unknown place returns the default: noSuchPlace with no images.
    if (count >= static_cast<std::int64_t>(maxPhotos))
        return {PhotoOutcome::full, photosOf(placeId)};
    m_connection.exec("INSERT INTO destination_photos (id, destination_id, path, uploaded_by, created_at)"
                      " VALUES (?, ?, ?, ?, ?)",
                      {photoId(), placeId, path, uploadedBy, unixNow()});
    return {PhotoOutcome::added, photosOf(placeId)};
}

// Uses the same order as attachPhotos(), so both list a place's photos alike.
std::vector<std::string> DestinationStore::photosOf(const std::string& id)
{
    std::vector<std::string> paths;
    for (const db::Row& row :
         m_connection.query("SELECT path FROM destination_photos WHERE destination_id = ? ORDER BY created_at, id", {id}))
        paths.push_back(row.text(0));
    return paths;
}

// Byte order of the UTF-8 names, which is code point order, in both databases whatever their locale.
std::string DestinationStore::byPopularity() const
{
    return m_connection.dialect() == db::Dialect::Sqlite ? "d.popularity DESC, d.name, d.id"
                                                         : "d.popularity DESC, d.name COLLATE \"C\", d.id COLLATE \"C\"";
}
