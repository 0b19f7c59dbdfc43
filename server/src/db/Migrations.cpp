#include "db/Migrations.h"

#include "core/Clock.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "db/EmailKeyFolding.h"

#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace {

// The English columns where they are missing (SQLite has no ADD COLUMN IF NOT EXISTS; PostgreSQL's is in
// the step's own SQL), then the emptied or widened search index written again from every place.
std::vector<std::string> addEnglishTexts(Connection& connection)
{
    if (connection.dialect() == Dialect::Sqlite) {
        for (const std::string_view column : {"description_en", "best_time_en", "history_en"}) {
            if (connection.query("SELECT 1 FROM pragma_table_info('destinations') WHERE name = ?", {std::string(column)})
                    .empty())
                connection.execScript("ALTER TABLE destinations ADD COLUMN " + std::string(column) + " TEXT");
        }
    }
    DestinationStore(connection).reindexAll();
    return {};
}

bool tableExists(Connection& connection, const std::string& name)
{
    const char* sql = connection.dialect() == Dialect::Sqlite
                        ? "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"
                        : "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = ?";
    return !connection.query(sql, {name}).empty();
}

// Carries the rows of the two tables the limiter replaced over, where they still exist: a database whose
// recorded version was set back to redo an earlier step may hold one of them again, or neither.
std::vector<std::string> moveHitsToOneTable(Connection& connection)
{
    if (tableExists(connection, "login_failures")) {
        connection.execScript("INSERT INTO rate_hits (action, subject, tag, hit_at)"
                              " SELECT 'failed_sign_in', address, email_key, failed_at FROM login_failures;"
                              " DROP TABLE login_failures;");
    }
    if (tableExists(connection, "registrations")) {
        connection.execScript("INSERT INTO rate_hits (action, subject, hit_at)"
                              " SELECT 'registration', address, registered_at FROM registrations;"
                              " DROP TABLE registrations;");
    }
    return {};
}

struct Migration
{
    std::int64_t version;
    std::string_view name;
    std::string_view sql;   // written in the SQL that SQLite and PostgreSQL share
    std::string_view sqliteSql = {};     // then what only one of them has (text indexes)
    std::string_view postgresSql = {};
    std::string_view requirement = {};   // what the database must offer, told when the step fails
    // then what only the server can compute; answers notices for the operator
    std::vector<std::string> (*compute)(Connection&) = nullptr;
};

// Append only: a released step is never edited, a change is a new step.
constexpr Migration migrations[] = {
    {1, "accounts", R"sql(
        CREATE TABLE users (
            id TEXT PRIMARY KEY,
            full_name TEXT NOT NULL,
            email TEXT NOT NULL,
            email_key TEXT NOT NULL UNIQUE,
            password_hash TEXT NOT NULL,
            preferences TEXT NOT NULL DEFAULT '[]',
            avatar TEXT,
            created_at BIGINT NOT NULL
        );
        CREATE TABLE sessions (
            token_hash TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            created_at BIGINT NOT NULL,
            expires_at BIGINT NOT NULL
        );
        CREATE INDEX sessions_user_idx ON sessions(user_id);
        CREATE INDEX sessions_expiry_idx ON sessions(expires_at);
        CREATE TABLE login_failures (
            address TEXT NOT NULL,
            failed_at BIGINT NOT NULL
        );
        CREATE INDEX login_failures_address_idx ON login_failures(address, failed_at);
    )sql"},
    // Places, their uploaded photos and the users' favourites. tags holds the JSON array as shown;
    // destination_tags the folded tags for look-ups; destination_search the folded texts, indexed.
    {2, "catalogue", R"sql(
        CREATE TABLE destinations (
            id TEXT PRIMARY KEY,
            name TEXT NOT NULL,
            quartier TEXT NOT NULL DEFAULT '',
            category TEXT NOT NULL,
            description TEXT NOT NULL DEFAULT '',
            tags TEXT NOT NULL DEFAULT '[]',
            image TEXT NOT NULL DEFAULT '',
            avg_price_fcfa BIGINT NOT NULL DEFAULT 0,
            best_time TEXT NOT NULL DEFAULT '',
            popularity BIGINT NOT NULL DEFAULT 0,
            lat DOUBLE PRECISION NOT NULL,
            lng DOUBLE PRECISION NOT NULL,
            founded_year BIGINT,
            history TEXT,
            maps_url TEXT,
            created_by TEXT REFERENCES users(id) ON DELETE SET NULL,
            created_at BIGINT NOT NULL
        );
        CREATE INDEX destinations_popularity_idx ON destinations(popularity DESC, name, id);
        CREATE INDEX destinations_category_idx ON destinations(category, popularity DESC);
        CREATE INDEX destinations_price_idx ON destinations(avg_price_fcfa);
        CREATE INDEX destinations_position_idx ON destinations(lat, lng);
        CREATE TABLE destination_tags (
            destination_id TEXT NOT NULL REFERENCES destinations(id) ON DELETE CASCADE,
            tag_key TEXT NOT NULL,
            PRIMARY KEY (destination_id, tag_key)
        );
        CREATE INDEX destination_tags_tag_idx ON destination_tags(tag_key);
        CREATE TABLE destination_photos (
            id TEXT PRIMARY KEY,
            destination_id TEXT NOT NULL REFERENCES destinations(id) ON DELETE CASCADE,
            path TEXT NOT NULL,
            uploaded_by TEXT REFERENCES users(id) ON DELETE SET NULL,
            created_at BIGINT NOT NULL
        );
        CREATE INDEX destination_photos_destination_idx ON destination_photos(destination_id, created_at);
        CREATE TABLE favorites (
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            destination_id TEXT NOT NULL REFERENCES destinations(id) ON DELETE CASCADE,
            created_at BIGINT NOT NULL,
            position BIGINT NOT NULL,
            PRIMARY KEY (user_id, destination_id)
        );
        CREATE INDEX favorites_order_idx ON favorites(user_id, position);
    )sql",
     R"sql(
        CREATE VIRTUAL TABLE destination_search USING fts5(
            destination_id UNINDEXED, name, quartier, tags, description,
            tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3');
        CREATE TRIGGER destination_search_cleanup AFTER DELETE ON destinations BEGIN
            DELETE FROM destination_search WHERE destination_id = old.id;
        END;
    )sql",
     R"sql(
        CREATE TABLE destination_search (
            destination_id TEXT PRIMARY KEY REFERENCES destinations(id) ON DELETE CASCADE,
            name TEXT NOT NULL,
            quartier TEXT NOT NULL,
            tags TEXT NOT NULL,
            description TEXT NOT NULL,
            document tsvector GENERATED ALWAYS AS (
                setweight(to_tsvector('simple', name), 'A')
                || setweight(to_tsvector('simple', tags), 'B')
                || setweight(to_tsvector('simple', quartier), 'B')
                || setweight(to_tsvector('simple', description), 'D')) STORED
        );
        CREATE INDEX destination_search_document_idx ON destination_search USING GIN (document);
    )sql"},
    // A successful sign-in clears only the failures against its own account, so signing into one's
    // own account cannot wipe the count of guesses made against others from the same address. The
    // expiry sweep on every attempt reads by time.
    {3, "login failures per account", R"sql(
        ALTER TABLE login_failures ADD COLUMN email_key TEXT NOT NULL DEFAULT '';
        CREATE INDEX login_failures_time_idx ON login_failures(failed_at);
    )sql"},
    // A query word matches a fragment anywhere in the folded texts ("usee" finds "Musée"): SQLite
    // indexes them by trigrams, PostgreSQL by pg_trgm over one folded column. The texts stored by
    // step 2 are already folded, so they are carried over as they are.
    {4, "fragment search", "",
     R"sql(
        DROP TRIGGER destination_search_cleanup;
        ALTER TABLE destination_search RENAME TO destination_search_words;
        CREATE VIRTUAL TABLE destination_search USING fts5(
            destination_id UNINDEXED, name, quartier, tags, description,
            tokenize = 'trigram case_sensitive 1');
        INSERT INTO destination_search (destination_id, name, quartier, tags, description)
            SELECT destination_id, name, quartier, tags, description FROM destination_search_words;
        DROP TABLE destination_search_words;
        CREATE TRIGGER destination_search_cleanup AFTER DELETE ON destinations BEGIN
            DELETE FROM destination_search WHERE destination_id = old.id;
        END;
    )sql",
     R"sql(
        CREATE EXTENSION IF NOT EXISTS pg_trgm;
        ALTER TABLE destination_search DROP COLUMN document;
        ALTER TABLE destination_search ADD COLUMN folded TEXT GENERATED ALWAYS AS (
            name || ' ' || quartier || ' ' || tags || ' ' || description) STORED;
        CREATE INDEX destination_search_folded_idx ON destination_search USING GIN (folded gin_trgm_ops);
    )sql",
     "It needs SQLite's FTS5 trigram tokenizer (SQLite 3.34 or newer), or on PostgreSQL the pg_trgm extension"
     " in this database: PostgreSQL's contrib modules installed, and CREATE EXTENSION pg_trgm run once by a"
     " superuser or allowed to the server's user"},
    // Registrations per client address, limited like failed sign-ins. Written to run again harmlessly on
    // a database whose recorded version was set back to redo an earlier step.
    {5, "registrations per address", R"sql(
        CREATE TABLE IF NOT EXISTS registrations (
            address TEXT NOT NULL,
            registered_at BIGINT NOT NULL
        );
        CREATE INDEX IF NOT EXISTS registrations_address_idx ON registrations(address, registered_at);
        CREATE INDEX IF NOT EXISTS registrations_time_idx ON registrations(registered_at);
    )sql"},
    // E-mail keys become Unicode-folded (NFC, case folding), so that look-alike spellings name one account.
    {6, "folded e-mail keys", "", "", "", "", foldEmailKeys},
    // One number that every change to the places or their photos moves, in the same transaction:
    // the answers kept in memory are checked against it on each request with a one-row read, whichever
    // process on the database made the change.
    {7, "catalogue revision", R"sql(
        CREATE TABLE IF NOT EXISTS catalogue_revision (
            id INTEGER PRIMARY KEY CHECK (id = 1),
            revision BIGINT NOT NULL
        );
        INSERT INTO catalogue_revision (id, revision) VALUES (1, 0) ON CONFLICT (id) DO NOTHING;
    )sql",
     R"sql(
        CREATE TRIGGER IF NOT EXISTS destinations_revision_insert AFTER INSERT ON destinations BEGIN
            UPDATE catalogue_revision SET revision = revision + 1; END;
        CREATE TRIGGER IF NOT EXISTS destinations_revision_update AFTER UPDATE ON destinations BEGIN
            UPDATE catalogue_revision SET revision = revision + 1; END;
        CREATE TRIGGER IF NOT EXISTS destinations_revision_delete AFTER DELETE ON destinations BEGIN
            UPDATE catalogue_revision SET revision = revision + 1; END;
        CREATE TRIGGER IF NOT EXISTS destination_photos_revision_insert AFTER INSERT ON destination_photos BEGIN
            UPDATE catalogue_revision SET revision = revision + 1; END;
        CREATE TRIGGER IF NOT EXISTS destination_photos_revision_update AFTER UPDATE ON destination_photos BEGIN
            UPDATE catalogue_revision SET revision = revision + 1; END;
        CREATE TRIGGER IF NOT EXISTS destination_photos_revision_delete AFTER DELETE ON destination_photos BEGIN
            UPDATE catalogue_revision SET revision = revision + 1; END;
    )sql",
     R"sql(
        CREATE OR REPLACE FUNCTION bump_catalogue_revision() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            UPDATE catalogue_revision SET revision = revision + 1;
            RETURN NULL;
        END $$;
        DROP TRIGGER IF EXISTS destinations_revision ON destinations;
        CREATE TRIGGER destinations_revision AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON destinations
            FOR EACH STATEMENT EXECUTE FUNCTION bump_catalogue_revision();
        DROP TRIGGER IF EXISTS destination_photos_revision ON destination_photos;
        CREATE TRIGGER destination_photos_revision AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON destination_photos
            FOR EACH STATEMENT EXECUTE FUNCTION bump_catalogue_revision();
    )sql"},
    // Corrections of the shipped catalogue reach databases seeded by an earlier file: the seed revisions
    // applied, and the ids of seed places merged into another, which go on naming the place they joined.
    // Written to run again harmlessly, like step 5.
    {8, "seed revisions and place aliases", R"sql(
        CREATE TABLE IF NOT EXISTS seed_revisions (
            revision BIGINT PRIMARY KEY,
            name TEXT NOT NULL,
            applied_at BIGINT NOT NULL
        );
        CREATE TABLE IF NOT EXISTS destination_aliases (
            old_id TEXT PRIMARY KEY,
            destination_id TEXT NOT NULL REFERENCES destinations(id) ON DELETE CASCADE
        );
        CREATE INDEX IF NOT EXISTS destination_aliases_destination_idx ON destination_aliases(destination_id);
    )sql"},
    // English texts of places, NULL where a place has none (the French text is answered then), and the
    // English description among the texts a query looks in: the index gets its column and is written
    // again from every place. Written to run again harmlessly, like step 5.
    {9, "places in English", "",
     R"sql(
        DROP TRIGGER IF EXISTS destination_search_cleanup;
        DROP TABLE IF EXISTS destination_search;
        CREATE VIRTUAL TABLE destination_search USING fts5(
            destination_id UNINDEXED, name, quartier, tags, description, description_en,
            tokenize = 'trigram case_sensitive 1');
        CREATE TRIGGER destination_search_cleanup AFTER DELETE ON destinations BEGIN
            DELETE FROM destination_search WHERE destination_id = old.id;
        END;
    )sql",
     R"sql(
        ALTER TABLE destinations ADD COLUMN IF NOT EXISTS description_en TEXT;
        ALTER TABLE destinations ADD COLUMN IF NOT EXISTS best_time_en TEXT;
        ALTER TABLE destinations ADD COLUMN IF NOT EXISTS history_en TEXT;
        ALTER TABLE destination_search ADD COLUMN IF NOT EXISTS description_en TEXT NOT NULL DEFAULT '';
        ALTER TABLE destination_search DROP COLUMN IF EXISTS folded;
        ALTER TABLE destination_search ADD COLUMN folded TEXT GENERATED ALWAYS AS (
            name || ' ' || quartier || ' ' || tags || ' ' || description || ' ' || description_en) STORED;
        CREATE INDEX destination_search_folded_idx ON destination_search USING GIN (folded gin_trgm_ops);
    )sql",
     "", addEnglishTexts},
    // Failed sign-ins and registrations become rows of one table of limited actions, counted by one
    // sliding-window limiter (and the coming per-user limits with them).
    {10, "one table of rate-limited actions", R"sql(
        CREATE TABLE IF NOT EXISTS rate_hits (
            action TEXT NOT NULL,
            subject TEXT NOT NULL,
            tag TEXT NOT NULL DEFAULT '',
            hit_at BIGINT NOT NULL
        );
        CREATE INDEX IF NOT EXISTS rate_hits_subject_idx ON rate_hits(action, subject, hit_at);
        CREATE INDEX IF NOT EXISTS rate_hits_time_idx ON rate_hits(action, hit_at);
    )sql",
     "", "", "", moveHitsToOneTable},
    // Changes that open apps must hear of, read by every server process in id order.
    {11, "events", "",
     R"sql(
        CREATE TABLE IF NOT EXISTS events (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            kind TEXT NOT NULL,
            recipient TEXT NOT NULL,
            payload TEXT NOT NULL,
            created_at BIGINT NOT NULL
        );
        CREATE INDEX IF NOT EXISTS events_time_idx ON events(created_at);
    )sql",
     R"sql(
        CREATE TABLE IF NOT EXISTS events (
            id BIGSERIAL PRIMARY KEY,
            kind TEXT NOT NULL,
            recipient TEXT NOT NULL,
            payload TEXT NOT NULL,
            created_at BIGINT NOT NULL
        );
        CREATE INDEX IF NOT EXISTS events_time_idx ON events(created_at);
    )sql"},
};

// A step that fails names itself and what it needs, rather than leaving only the driver's message.
[[noreturn]] void fail(const Migration& migration, const DatabaseError& error)
{
    std::string message = "schema step " + std::to_string(migration.version) + " (" + std::string(migration.name)
                        + ") failed: " + error.what();
    if (!migration.requirement.empty())
        message += ". " + std::string(migration.requirement);
    throw DatabaseError(message);
}

} // namespace

void migrate(Database& database, std::optional<std::int64_t> upToVersion)
{
    std::vector<std::string> notices;
    database.transaction([&](Connection& connection) {
        connection.lockForMigrations();
        connection.execScript("CREATE TABLE IF NOT EXISTS schema_migrations ("
                              " version BIGINT PRIMARY KEY,"
                              " name TEXT NOT NULL,"
                              " applied_at BIGINT NOT NULL)");
        const Rows rows = connection.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        const std::int64_t current = rows.at(0).integer(0);
        if (current > std::end(migrations)[-1].version)
            throw DatabaseError("the database schema (version " + std::to_string(current)
                                + ") is newer than this server; upgrade the server");
        for (const Migration& migration : migrations) {
            if (migration.version <= current)
                continue;
            if (upToVersion && migration.version > *upToVersion)
                break;
            const std::string_view own =
                connection.dialect() == Dialect::Sqlite ? migration.sqliteSql : migration.postgresSql;
            try {
                if (!migration.sql.empty())
                    connection.execScript(migration.sql);
                if (!own.empty())
                    connection.execScript(own);
                if (migration.compute) {
                    for (std::string& notice : migration.compute(connection))
                        notices.push_back("schema step " + std::to_string(migration.version) + ": " + std::move(notice));
                }
            } catch (const DatabaseError& error) {
                fail(migration, error);
            }
            connection.exec("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                            {migration.version, std::string(migration.name), unixNow()});
        }
    });
    // Told once the steps are committed, so that an operator never reads of a change that was rolled back.
    for (const std::string& notice : notices)
        std::cerr << "kolavia-server: " << notice << std::endl;
}

} // namespace db
