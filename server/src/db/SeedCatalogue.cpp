/*
 * Turns the seed catalogue file into validated `DestinationRecord`s and puts them into the
 * database. `RecordReader` checks one JSON object key by key and throws plain `runtime_error`s
 * that name the key. `read` wraps these into `SeedCatalogue::Error` with the file and the 1-based
 * place number, and rejects duplicate ids. `loadOrUpgrade` first checks cheaply, outside a
 * transaction, whether anything is needed. It then reads the file and, inside a transaction
 * holding the migration lock, checks again: an empty catalogue gets every place inserted, any
 * other catalogue gets `SeedUpgrade::apply`.
 */
#include "db/SeedCatalogue.h"

#include "core/Clock.h"
#include "core/Keys.h"
#include "core/Settings.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "db/SeedUpgrade.h"

#include <boost/json/parse.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The only keys a record may have; `onlyKnownKeys` rejects any other key, so a misspelled key
// fails instead of being ignored.
constexpr std::array<std::string_view, 18> knownKeys{
    "id", "name", "quartier", "category", "description", "tags", "image", "avg_price_fcfa", "best_time",
    "popularity", "lat", "lng", "founded_year", "history", "maps_url", "description_en", "best_time_en",
    "history_en"};

// Reads one record; every problem is thrown as the text that ends the error message.
class RecordReader
{
public:
    // Keeps a reference, so the object must outlive the reader.
    explicit RecordReader(const boost::json::object& object) : m_object(object) {}

    std::string requiredText(std::string_view key) const
    {
        const auto* value = m_object.if_contains(key);
        // A missing key, a null, a non-string and "" all give the same message.
        if (!value || !value->is_string() || value->as_string().empty())
            throw problem(key, "must be a non-empty string");
        return std::string(value->as_string());
    }

    std::string text(std::string_view key) const
    {
        // A missing key or a null gives ""; a value of another type still throws.
        return optionalText(key).value_or("");
    }

    std::optional<std::string> optionalText(std::string_view key) const
    {
        const auto* value = m_object.if_contains(key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_string())
            throw problem(key, "must be a string");
        return std::string(value->as_string());
    }

    // A missing key or a null gives an empty list; a single non-string element rejects the whole
    // field.
    std::vector<std::string> texts(std::string_view key) const
    {
        std::vector<std::string> result;
        const auto* value = m_object.if_contains(key);
        if (!value || value->is_null())
            return result;
        if (!value->is_array())
            throw problem(key, "must be an array of strings");
        for (const auto& element : value->as_array()) {
            if (!element.is_string())
                throw problem(key, "must be an array of strings");
            result.emplace_back(element.as_string());
        }
        return result;
    }

    std::optional<std::int64_t> optionalInteger(std::string_view key) const
    {
        const auto* value = m_object.if_contains(key);
        if (!value || value->is_null())
            return std::nullopt;
        // Boost.JSON keeps integers above INT64_MAX as uint64, and those are rejected. So is a
        // value written with a fraction or exponent, such as 3.0, which parses as a double.
        if (value->is_int64())
            return value->as_int64();
        if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
            return static_cast<std::int64_t>(value->as_uint64());
        throw problem(key, "must be an integer");
    }

    std::int64_t count(std::string_view key) const
    {
        // A missing key counts as 0.
        const std::int64_t value = optionalInteger(key).value_or(0);
        if (value < 0)
            throw problem(key, "must not be negative");
        return value;
    }

    double coordinate(std::string_view key, double limit) const
    {
        const auto* value = m_object.if_contains(key);
        // Accepts an integer or a double.
        if (!value || !value->is_number())
            throw problem(key, "must be a number");
        const double number = value->to_number<double>();
        // Written as a negated range so that a NaN fails too. A lat of 91 gives "'lat' must be
        // from -90 to 90".
        if (!(number >= -limit && number <= limit))
            throw problem(key, "must be from -" + std::to_string(static_cast<int>(limit)) + " to "
                                   + std::to_string(static_cast<int>(limit)));
        return number;
    }

    void onlyKnownKeys() const
    {
        // Runs before any field is read, so an unknown key is reported ahead of any other problem
        // in the record.
        for (const auto& [key, value] : m_object) {
            if (std::find(knownKeys.begin(), knownKeys.end(), key) == knownKeys.end())
                throw std::runtime_error("unknown key '" + std::string(key) + "'");
        }
    }

private:
    static std::runtime_error problem(std::string_view key, const std::string& what)
    {
        // For example "'id' must be a non-empty string"; `read` puts the file and place in front.
        return std::runtime_error("'" + std::string(key) + "' " + what);
    }

    const boost::json::object& m_object;
};

DestinationRecord placeFrom(const boost::json::object& object)
{
    const RecordReader reader(object);
    reader.onlyKnownKeys();
    // The order of the reads below decides which problem a faulty record reports.
    DestinationRecord place;
    place.id = reader.requiredText("id");
    // The limit counts bytes, not characters, so an accented id reaches it sooner.
    if (place.id.size() > constants::maxDestinationIdBytes)
        throw std::runtime_error("'id' is longer than " + std::to_string(constants::maxDestinationIdBytes) + " bytes");
    place.name = reader.requiredText("name");
    place.category = reader.requiredText("category");
    // The category must be one of `keys::categories`; the message gives their number and the
    // rejected value.
    if (!keys::contains(keys::categories, place.category))
        throw std::runtime_error("'category' is not one of the " + std::to_string(keys::categories.size())
                                 + " categories: " + place.category);
    place.quartier = reader.text("quartier");
    place.description = reader.text("description");
    place.tags = reader.texts("tags");
    place.image = reader.text("image");
    place.avgPriceFcfa = reader.count("avg_price_fcfa");
    place.bestTime = reader.text("best_time");
    place.popularity = reader.count("popularity");
    place.lat = reader.coordinate("lat", 90);
    place.lng = reader.coordinate("lng", 180);
    place.foundedYear = reader.optionalInteger("founded_year");
    place.history = reader.optionalText("history");
    place.mapsUrl = reader.optionalText("maps_url");
    place.descriptionEn = reader.optionalText("description_en");
    place.bestTimeEn = reader.optionalText("best_time_en");
    place.historyEn = reader.optionalText("history_en");
    // An English reader would be told a history that a French one is not.
    if (place.historyEn && !place.history)
        throw std::runtime_error("'history_en' without 'history'");
    return place;
}

std::string contentsOf(const std::filesystem::path& file)
{
    // Binary mode reads the bytes unchanged; the whole file goes into one string for the parser.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SeedCatalogue::Error("cannot read the seed catalogue " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<DestinationRecord> SeedCatalogue::read(const std::filesystem::path& file)
{
    // Every message from here starts with this, for example "seed catalogue seed.json: place 3:
    // ...".
    const std::string prefix = "seed catalogue " + file.string() + ": ";
    boost::system::error_code ec;
    const boost::json::value document = boost::json::parse(contentsOf(file), ec);
    if (ec)
        throw Error(prefix + "not JSON (" + ec.message() + ")");
    if (!document.is_array())
        throw Error(prefix + "expected an array of places");

    std::vector<DestinationRecord> places;
    std::set<std::string> ids;
    // `i + 1` makes the numbering 1-based, as a person counts.
    for (std::size_t i = 0; i < document.as_array().size(); ++i) {
        const auto& element = document.as_array()[i];
        const std::string where = prefix + "place " + std::to_string(i + 1) + ": ";
        if (!element.is_object())
            throw Error(where + "expected an object");
        // Only record problems are caught and prefixed; an `Error` thrown above is not.
        try {
            places.push_back(placeFrom(element.as_object()));
        } catch (const std::runtime_error& problem) {
            throw Error(where + problem.what());
        }
        // Checked after parsing; the later of two equal ids is the one reported.
        if (!ids.insert(places.back().id).second)
            throw Error(where + "id '" + places.back().id + "' appears twice");
    }
    return places;
}

std::size_t SeedCatalogue::loadOrUpgrade(db::Database& database, const std::filesystem::path& file)
{
    const auto isEmpty = [](db::Connection& connection) { return DestinationStore(connection).count() == 0; };
    // When this finds nothing to do, the file is never opened, so a missing or broken file does
    // not stop startup.
    const bool needsFile = database.withConnection(
        [&](db::Connection& connection) { return isEmpty(connection) || SeedUpgrade(connection).isBehind(); });
    if (!needsFile)
        return 0;
    // Read before the transaction, so a bad file throws before any lock is taken or row written.
    const std::vector<DestinationRecord> places = read(file);
    return database.transaction([&](db::Connection& connection) -> std::size_t {
        // Servers sharing the database take this lock in turn. The emptiness check is repeated
        // under it: if another server seeded meanwhile, this one takes the upgrade path and
        // returns 0.
        connection.lockForMigrations();
        SeedUpgrade upgrade(connection);
        if (!isEmpty(connection)) {
            upgrade.apply(places);
            return 0;
        }
        DestinationStore store(connection);
        const std::int64_t now = unixNow();
        std::size_t added = 0;
        for (const DestinationRecord& place : places)
            added += store.insert(place, now) ? 1 : 0;
        // Done in the same transaction as the inserts, so both commit or roll back together.
        upgrade.recordAll();
        return added;
    });
}
