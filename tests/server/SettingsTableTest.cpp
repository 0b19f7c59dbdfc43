// The limits and time-outs a production server runs with, as docs/ARCHITECTURE.md lists them for its
// operators. Most tests lower a limit to reach it; this one keeps the defaults themselves from moving
// unnoticed (a window, a cap or a size changed in the code fails here until the table says it too).

#include "core/Settings.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Every value in one unit per kind: bytes, milliseconds, or the plain number.
std::map<std::string, double> defaultsInTheCode()
{
    // A default-constructed Settings gives the values the code ships with.
    const Settings s;
    // Durations become milliseconds as doubles, so seconds, minutes and days compare with the
    // table's units; a 30-second timeout becomes 30000.
    const auto ms = [](auto duration) { return Milliseconds(duration).count(); };
    // Keys are the setting paths the table's first column holds; counts and sizes go to double
    // unchanged, so a KiB cell must match a byte count.
    return {
        {"http.headerBytes", double(s.http.headerBytes)},
        {"http.bodyBytes", double(s.http.bodyBytes)},
        {"http.readTimeout", ms(s.http.readTimeout)},
        {"http.idleTimeout", ms(s.http.idleTimeout)},
        {"http.writeTimeout", ms(s.http.writeTimeout)},
        {"http.lingerTimeout", ms(s.http.lingerTimeout)},
        {"http.shutdownGrace", ms(s.http.shutdownGrace)},
        {"http.connectionsPerAddress", double(s.http.connectionsPerAddress)},
        {"auth.tokenLifetime", ms(s.auth.tokenLifetime)},
        {"auth.maxFailedLogins", double(s.auth.maxFailedLogins)},
        {"auth.failedLoginWindow", ms(s.auth.failedLoginWindow)},
        {"auth.maxRegistrations", double(s.auth.maxRegistrations)},
        {"auth.registrationWindow", ms(s.auth.registrationWindow)},
        {"password.minCodePoints", double(s.password.minCodePoints)},
        {"password.maxBytes", double(s.password.maxBytes)},
        {"account.maxEmailCodePoints", double(s.account.maxEmailCodePoints)},
        {"account.maxFullNameCodePoints", double(s.account.maxFullNameCodePoints)},
        {"catalogue.maxQueryCodePoints", double(s.catalogue.maxQueryCodePoints)},
        {"catalogue.maxResults", double(s.catalogue.maxResults)},
        {"catalogue.maxDistanceKm", s.catalogue.maxDistanceKm},
        {"catalogue.defaultRecommendations", double(s.catalogue.defaultRecommendations)},
        {"catalogue.maxRecommendations", double(s.catalogue.maxRecommendations)},
        {"catalogue.recommendationCandidates", double(s.catalogue.recommendationCandidates)},
        {"catalogue.defaultNearby", double(s.catalogue.defaultNearby)},
        {"catalogue.maxNearby", double(s.catalogue.maxNearby)},
        {"catalogue.defaultNearbyKm", s.catalogue.defaultNearbyKm},
        {"catalogue.maxNearbyKm", s.catalogue.maxNearbyKm},
        {"media.cacheMaxAge", ms(s.media.cacheMaxAge)},
        {"photos.uploadBytes", double(s.photos.uploadBytes)},
        {"photos.maxPerPlace", double(s.photos.maxPerPlace)},
        {"photos.maxLongSide", double(s.photos.maxLongSide)},
        {"photos.maxPixels", double(s.photos.maxPixels)},
        {"photos.jpegQuality", double(s.photos.jpegQuality)},
        {"upload.partHeaderBytes", double(s.upload.partHeaderBytes)},
        {"upload.fieldBytes", double(s.upload.fieldBytes)},
        {"upload.parts", double(s.upload.parts)},
        {"upload.readTimeout", ms(s.upload.readTimeout)},
        {"webSocket.messageBytes", double(s.webSocket.messageBytes)},
        {"webSocket.closeGrace", ms(s.webSocket.closeGrace)},
        {"webSocket.outboxBytes", double(s.webSocket.outboxBytes)},
        {"webSocket.idleTimeout", ms(s.webSocket.idleTimeout)},
        {"webSocket.frames.maxHits", double(s.webSocket.frames.maxHits)},
        {"webSocket.frames.window", ms(s.webSocket.frames.window)},
        {"webSocket.eventRetention", ms(s.webSocket.eventRetention)},
        {"webSocket.listenerRetry", ms(s.webSocket.listenerRetry)},
        {"webSocket.eventReadRetry", ms(s.webSocket.eventReadRetry)},
        {"hashing.workers", double(s.hashing.workers)},
        {"hashing.signInQueue", double(s.hashing.signInQueue)},
        {"hashing.registrationQueue", double(s.hashing.registrationQueue)},
        {"hashing.busyRetryAfter", ms(s.hashing.busyRetryAfter)},
        {"databaseBusyTimeoutMs", double(s.databaseBusyTimeoutMs)},
    };
}

// "8 KiB", "30 s", "15 min", "30 days", "3 km", "1600 px", "10": the number in the code's unit.
std::optional<double> valueOf(const std::string& cell)
{
    // Factors from a cell's unit to the code's: sizes to bytes and times to milliseconds, while
    // km, px and a bare number stay as written; "8 KiB" gives 8 × 1024 = 8192 and "15 min" gives
    // 900000.
    static const std::map<std::string, double> units{
        {"", 1},         {"km", 1},        {"px", 1},        {"KiB", 1024},   {"MiB", 1024 * 1024},
        {"ms", 1},       {"s", 1000},      {"min", 60'000},  {"h", 3'600'000}, {"days", 86'400'000}};
    // A number, perhaps with decimals, then optionally one space and a unit of letters;
    // regex_match needs the whole cell to fit, so "8KiB" or "about 8 KiB" give nullopt, as does a
    // unit the map lacks.
    static const std::regex shape(R"(([0-9]+(?:\.[0-9]+)?)(?: ([A-Za-z]+))?)");
    std::smatch match;
    if (!std::regex_match(cell, match, shape))
        return std::nullopt;
    const auto unit = units.find(match[2].str());
    if (unit == units.end())
        return std::nullopt;
    return std::stod(match[1].str()) * unit->second;
}

// The rows "| `name` | default | ... |" of the documentation's limits table.
std::map<std::string, std::string> documentedDefaults()
{
    // The table's path comes from the environment; without it the test throws and fails rather
    // than passing with nothing to compare.
    const char* path = std::getenv("KOLAVIA_ARCHITECTURE_DOC");
    if (!path)
        throw std::runtime_error("KOLAVIA_ARCHITECTURE_DOC names no file: run the test through ctest");
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error(std::string("cannot read ") + path);
    // Only the table that follows the section's title: other tables of the file have other rows.
    static const std::regex row(R"(^\s*\| `([A-Za-z.]+)` \| ([^|]*?) \|.*)");
    std::map<std::string, std::string> rows;
    bool inSection = false;
    bool inTable = false;
    // inSection turns on at the section title and stays on, and inTable holds while lines start
    // with a pipe after spaces; the first other line after the table ends the reading, so later
    // tables are never read.
    for (std::string line; std::getline(file, line);) {
        if (line.find("**Limits and time-outs**") != std::string::npos)
            inSection = true;
        const bool tableLine = line.find_first_not_of(' ') != std::string::npos
                               && line[line.find_first_not_of(' ')] == '|';
        if (inTable && !tableLine)
            break;
        inTable = inSection && tableLine;
        std::smatch match;
        // Header and separator rows have no backticked name, so they do not match; emplace keeps
        // the first row when a name appears twice.
        if (inTable && std::regex_match(line, match, row))
            rows.emplace(match[1].str(), match[2].str());
    }
    return rows;
}

} // namespace

TEST(SettingsTableTest, TheDocumentedDefaultsAreTheCodesOwn)
{
    const auto code = defaultsInTheCode();
    const auto documented = documentedDefaults();

    // Each setting in the code needs a row whose cell reads to the same number; a missing row is
    // reported and the loop goes on, so one run shows every missing name.
    for (const auto& [name, value] : code) {
        const auto row = documented.find(name);
        if (row == documented.end()) {
            ADD_FAILURE() << name << " is missing from the limits table";
            continue;
        }
        const std::optional<double> read = valueOf(row->second);
        // ASSERT ends the whole test at the first unreadable cell, before *read would dereference
        // an empty optional.
        ASSERT_TRUE(read) << name << ": cannot read \"" << row->second << "\"";
        // EXPECT_DOUBLE_EQ allows a few units in the last place, enough for the floating-point
        // products of the unit factors.
        EXPECT_DOUBLE_EQ(*read, value) << name << ": the table says " << row->second;
    }
    // The reverse check: a row naming no setting in the map fails too, so the table and the map
    // must list the same names.
    for (const auto& [name, cell] : documented)
        EXPECT_TRUE(code.contains(name)) << name << " is in the table but is no setting this test knows";
}
