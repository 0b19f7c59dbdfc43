#pragma once

#include "core/RateLimit.h"
#include "core/SeedLocation.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every tunable of the server with its default, in one place. The command line fills the first block;
// the limits keep their defaults in production and are lowered by tests that need to reach them.
struct HttpLimits
{
    std::size_t headerBytes = 8 * 1024;
    std::size_t bodyBytes = 1024 * 1024;
    std::chrono::seconds readTimeout{30};      // a whole request, from its first byte
    std::chrono::seconds idleTimeout{60};      // a kept-alive connection waiting for its next request
    std::chrono::seconds writeTimeout{30};
    std::chrono::milliseconds lingerTimeout{1000};   // draining a refused upload before closing
    std::chrono::seconds shutdownGrace{5};     // running requests finishing after SIGTERM
    std::size_t connectionsPerAddress = 256;   // open at once from one client address
};

struct AuthPolicy
{
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    int maxFailedLogins = 10;
    std::chrono::seconds failedLoginWindow = std::chrono::minutes(15);
    int maxRegistrations = 10;                 // new accounts per client address per window
    std::chrono::seconds registrationWindow = std::chrono::hours(1);
};

// Argon2id work per new hash. `test` is libsodium's minimum, for test servers that create many accounts,
// never for real ones; a stored hash names its own cost, so hashes made at either cost verify at both.
enum class PasswordHashCost { interactive, test };

struct PasswordPolicy
{
    std::size_t minCodePoints = 6;
    std::size_t maxBytes = 1024;
    PasswordHashCost hashCost = PasswordHashCost::interactive;
};

struct AccountLimits
{
    std::size_t maxEmailCodePoints = 254;
    std::size_t maxFullNameCodePoints = 100;
};

struct CatalogueLimits
{
    std::size_t maxQueryCodePoints = 200;
    std::size_t maxResults = 500;            // a search answers at most this many places
    double maxDistanceKm = 20000;            // half the Earth's circumference: every place
    std::int64_t defaultRecommendations = 10;
    std::int64_t maxRecommendations = 50;
    std::size_t recommendationCandidates = 2000;   // places matching the interests that get scored
    std::int64_t defaultNearby = 6;          // places listed near another one
    std::int64_t maxNearby = 50;
    double defaultNearbyKm = 3.0;
    double maxNearbyKm = 50;
};

struct MediaPolicy
{
    std::chrono::seconds cacheMaxAge = std::chrono::hours(24);
};

// Photos people add to places. Each is decoded and saved again (ImageReencoder) before it is kept.
struct PhotoPolicy
{
    std::size_t uploadBytes = 10 * 1024 * 1024;   // a whole upload
    std::size_t maxPerPlace = 4;                  // additional photos of one place
    int maxLongSide = 1600;                       // pixels kept on the longer side; never enlarged
    // Width times height decoded at most: a small file may announce an enormous picture.
    std::uint64_t maxPixels = 50'000'000;
    int jpegQuality = 85;
};

// Multipart uploads; the size of a whole upload is declared by its route.
struct UploadLimits
{
    std::size_t partHeaderBytes = 4 * 1024;
    std::size_t fieldBytes = 64 * 1024;        // a form value that is not a file
    std::size_t parts = 32;
    std::chrono::seconds readTimeout{300};     // a whole upload, from its first byte
};

// Password hashing, off the I/O threads: sign-ins are hashed before any waiting registration, and each
// kind waits in a bounded queue of its own, so a flood of registrations cannot hold sign-ins back.
struct HashingLimits
{
    int workers = 0;                          // hashes at once; 0 means one per server thread
    std::size_t signInQueue = 64;             // waiting beyond these answers 503
    std::size_t registrationQueue = 8;
    std::chrono::seconds busyRetryAfter{2};   // Retry-After of that 503
};

struct WebSocketLimits
{
    std::size_t messageBytes = 64 * 1024;
    std::chrono::milliseconds closeGrace{1000};   // open sockets answering a stopping server's close
    std::size_t outboxBytes = 1024 * 1024;        // frames waiting for a slow reader before it is closed
    // With nothing heard for half of it the server pings; with nothing heard for all of it, it closes.
    std::chrono::seconds idleTimeout{60};
    RateLimit frames{60, std::chrono::seconds(10)};   // frames a socket may send (past it: rate_limited)
    std::chrono::seconds eventRetention = std::chrono::hours(1);   // delivered events are purged after it
    std::chrono::seconds listenerRetry{1};   // between attempts to reconnect the PostgreSQL listener
    std::chrono::milliseconds eventReadRetry{1000};   // before the events are read again after a failed read
};

// Fixed values that are no settings but still belong in this one table.
namespace constants {

inline constexpr std::size_t tokenBytes = 32;             // 256-bit bearer tokens
inline constexpr std::size_t userIdBytes = 16;            // 128-bit user ids
inline constexpr std::size_t jsonMaxDepth = 32;
inline constexpr int maxThreads = 256;
inline constexpr std::size_t firstReadBytes = 4096;       // read while waiting for a request to start
// Unparsed request bytes held beyond the header limit: a chunk header or trailer longer than this is refused.
inline constexpr std::size_t framingBytes = 64 * 1024;
inline constexpr std::chrono::milliseconds acceptRetryDelay{100};   // after a failed accept (out of descriptors)
inline constexpr std::chrono::milliseconds drainPollInterval{20};
inline constexpr double earthRadiusKm = 6371.0;
inline constexpr std::size_t maxDestinationIdBytes = 200;   // longer ids name no place
inline constexpr std::size_t ioChunkBytes = 64 * 1024;      // uploads read and files sent per step
inline constexpr std::size_t storedNameBytes = 16;          // random part of generated file names
inline constexpr std::string_view temporaryFolder = "tmp";  // uploads in progress, under the data folder
inline constexpr std::string_view photoFolder = "photos";   // photos added to places, under the media folder
// Distinct SQL texts kept prepared on one database connection; searches with more words or filters
// make new texts, so the cache starts afresh when full.
inline constexpr std::size_t preparedStatementsPerConnection = 128;
// Serialised answers of the public catalogue routes kept between requests (see CatalogueCache).
inline constexpr std::size_t cachedCatalogueAnswers = 1024;
inline constexpr std::size_t cachedCatalogueBytes = 64 * 1024 * 1024;

// Recommendation score: each interest a place matches adds its weights, popularity (0 to 100)
// adds up to popularityWeight.
inline constexpr double interestCategoryWeight = 3.0;
inline constexpr double interestTagWeight = 2.0;
inline constexpr double popularityWeight = 2.0;
inline constexpr std::int64_t popularityScale = 100;
inline constexpr std::int64_t wellLovedPopularity = 75;   // from here a place is "très apprécié"

} // namespace constants

struct Settings
{
    std::string listenHost = "127.0.0.1";
    unsigned short listenPort = 8000;   // 0 picks a free port
    std::string database;      // "sqlite:PATH" or "postgresql://..."; empty means SQLite in dataDir
    std::string dataDir;       // empty means the XDG default
    int threads = 0;           // 0 means one per core
    // The catalogue loaded into an empty database; its pictures are in media/ next to it.
    std::string seedFile = SeedLocation::forThisProgram().string();
    // Load balancers whose X-Forwarded-For names the client; from any other peer the header is ignored.
    std::vector<std::string> trustedProxies;

    HttpLimits http;
    AuthPolicy auth;
    PasswordPolicy password;
    AccountLimits account;
    CatalogueLimits catalogue;
    MediaPolicy media;
    PhotoPolicy photos;
    UploadLimits upload;
    WebSocketLimits webSocket;
    HashingLimits hashing;

    std::size_t databaseBusyTimeoutMs = 5000;
};
