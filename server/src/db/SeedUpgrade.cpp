/*
 * Upgrades the seed's own places in an existing database to the newest seed revision. apply reads
 * the recorded revision once, then walks seedRevisions() oldest first and skips those already
 * recorded. For each newer revision it runs the merges, then the corrections, then records the
 * revision in seed_revisions, so a revision counts as applied even where none of its steps ran.
 * assign builds the SET list and its parameters one field at a time for correct, whose UPDATE
 * touches only rows with no created_by. recordAll marks every revision without changing any place.
 */
#include "db/SeedUpgrade.h"

#include "core/Clock.h"
#include "db/DestinationStore.h"
#include "db/FavoriteStore.h"
#include "db/StringListColumn.h"

#include <algorithm>

namespace {

// The columns a field is stored in, with their values taken from a place of the seed file.
void assign(SeedField field, const DestinationRecord& place, std::string& columns, db::Params& values)
{
    // Columns and values grow together, so the n-th ? of the SET list binds the n-th value;
    // correct appends the id after them for the WHERE clause.
    const auto set = [&](std::string_view column, db::Param value) {
        columns += (columns.empty() ? "" : ", ") + std::string(column) + " = ?";
        values.push_back(std::move(value));
    };
    const auto optionalText = [](const std::optional<std::string>& text) {
        return text ? db::Param(*text) : db::Param(nullptr);
    };
    switch (field) {
    case SeedField::name: return set("name", place.name);
    case SeedField::quartier: return set("quartier", place.quartier);
    case SeedField::category: return set("category", place.category);
    case SeedField::description: return set("description", place.description);
    case SeedField::tags: return set("tags", db::stringListText(place.tags));
    case SeedField::image: return set("image", place.image);
    case SeedField::price: return set("avg_price_fcfa", place.avgPriceFcfa);
    case SeedField::bestTime: return set("best_time", place.bestTime);
    case SeedField::popularity: return set("popularity", place.popularity);
    // position writes two columns: fields {name, position} give "name = ?, lat = ?, lng = ?" with
    // three values.
    case SeedField::position:
        set("lat", place.lat);
        return set("lng", place.lng);
    case SeedField::foundedYear:
        return set("founded_year", place.foundedYear ? db::Param(*place.foundedYear) : db::Param(nullptr));
    case SeedField::history: return set("history", optionalText(place.history));
    case SeedField::descriptionEn: return set("description_en", optionalText(place.descriptionEn));
    case SeedField::bestTimeEn: return set("best_time_en", optionalText(place.bestTimeEn));
    case SeedField::historyEn: return set("history_en", optionalText(place.historyEn));
    }
}

} // namespace

bool SeedUpgrade::isBehind()
{
    // A table with no recorded revision reads 0, so such a database is behind whenever the last
    // revision is numbered 1 or more.
    return appliedRevision() < seedRevisions().back().number;
}

void SeedUpgrade::recordAll()
{
    for (const SeedRevision& revision : seedRevisions())
        record(revision);
}

// The file is the authority: a catalogue of the operator's own (--seed) that still holds a merged
// place, or lacks a corrected one, keeps its places as they are.
void SeedUpgrade::apply(const std::vector<DestinationRecord>& seedPlaces)
{
    // A pointer into seedPlaces, or nullptr when the file has no place with that id; each lookup
    // is a linear search.
    const auto inFile = [&](std::string_view id) {
        const auto found = std::find_if(seedPlaces.begin(), seedPlaces.end(),
                                        [&](const DestinationRecord& place) { return place.id == id; });
        return found == seedPlaces.end() ? nullptr : &*found;
    };
    const std::int64_t applied = appliedRevision();
    for (const SeedRevision& revision : seedRevisions()) {
        if (revision.number <= applied)
            continue;
        for (const SeedRevision::Merge& joining : revision.merges) {
            // Merges only when the file agrees: the merged id is gone from it and the joined id is
            // in it.
            if (!inFile(joining.placeId) && inFile(joining.intoId))
                merge(joining);
        }
        for (const SeedRevision::Correction& correction : revision.corrections) {
            if (const DestinationRecord* place = inFile(correction.placeId))
                correct(*place, correction.fields);
        }
        record(revision);
    }
}

std::int64_t SeedUpgrade::appliedRevision()
{
    return m_connection.query("SELECT COALESCE(MAX(revision), 0) FROM seed_revisions").at(0).integer(0);
}

// A place the operator removed meanwhile hands over nothing but its id; without the place it joins,
// nothing is merged.
void SeedUpgrade::merge(const SeedRevision::Merge& joining)
{
    DestinationStore places(m_connection);
    // Stops when the joined place is missing, or when the merged id belongs to a row with a
    // created_by; a merged id with no row still moves its favourites.
    if (!places.exists(joining.intoId) || (places.exists(joining.placeId) && !isSeedPlace(joining.placeId)))
        return;
    FavoriteStore(m_connection).moveAll(joining.placeId, joining.intoId);
    places.merge(joining.placeId, joining.intoId);
}

void SeedUpgrade::correct(const DestinationRecord& place, const std::vector<SeedField>& fields)
{
    std::string columns;
    db::Params values;
    for (const SeedField field : fields)
        assign(field, place, columns, values);
    values.emplace_back(place.id);
    // exec returns the changed row count, so a missing row, or a user-added place with that id, is
    // not reindexed.
    if (m_connection.exec("UPDATE destinations SET " + columns + " WHERE id = ? AND created_by IS NULL", values) > 0)
        DestinationStore(m_connection).reindex(place.id);
}

bool SeedUpgrade::isSeedPlace(std::string_view id)
{
    return !m_connection.query("SELECT 1 FROM destinations WHERE id = ? AND created_by IS NULL", {std::string(id)})
                .empty();
}

void SeedUpgrade::record(const SeedRevision& revision)
{
    // ON CONFLICT keeps the first applied_at, so recordAll after apply, or a rerun, adds nothing.
    m_connection.exec("INSERT INTO seed_revisions (revision, name, applied_at) VALUES (?, ?, ?)"
                      " ON CONFLICT (revision) DO NOTHING",
                      {revision.number, std::string(revision.name), unixNow()});
}
