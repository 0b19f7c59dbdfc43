#pragma once

#include <chrono>
#include <cstddef>
#include <string>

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
};

struct AuthPolicy
{
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    int maxFailedLogins = 10;
    std::chrono::seconds failedLoginWindow = std::chrono::minutes(15);
};

struct PasswordPolicy
{
    std::size_t minCodePoints = 6;
    std::size_t maxBytes = 1024;
};

struct AccountLimits
{
    std::size_t maxEmailCodePoints = 254;
    std::size_t maxFullNameCodePoints = 100;
};

// Fixed values that are no settings but still belong in this one table.
namespace constants {

inline constexpr std::size_t tokenBytes = 32;             // 256-bit bearer tokens
inline constexpr std::size_t userIdBytes = 16;            // 128-bit user ids
inline constexpr std::size_t jsonMaxDepth = 32;
inline constexpr int maxThreads = 256;
inline constexpr std::size_t firstReadBytes = 4096;       // read while waiting for a request to start
inline constexpr std::chrono::milliseconds acceptRetryDelay{100};   // after a failed accept (out of descriptors)
inline constexpr std::chrono::milliseconds drainPollInterval{20};

} // namespace constants

struct Settings
{
    std::string listenHost = "127.0.0.1";
    unsigned short listenPort = 8000;   // 0 picks a free port
    std::string database;      // "sqlite:PATH" or "postgresql://..."; empty means SQLite in dataDir
    std::string dataDir;       // empty means the XDG default
    std::string publicUrl;     // empty means http://HOST:PORT of the bound socket
    int threads = 0;           // 0 means one per core

    HttpLimits http;
    AuthPolicy auth;
    PasswordPolicy password;
    AccountLimits account;

    std::size_t databaseBusyTimeoutMs = 5000;
};
