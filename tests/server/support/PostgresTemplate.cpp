#include "PostgresTemplate.h"

#include "PostgresTestDatabase.h"
#include "Server.h"
#include "core/Settings.h"
#include "db/PostgresConnection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace postgres_test_database {

namespace {

namespace fs = std::filesystem;

// Taken by every test process of every build on the test server; held only while a template is checked or made.
constexpr std::int64_t templateLockKey = 0x6b6f6c6176696101;

std::uint64_t fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Changes with this program, which holds the migrations, and with the seed file, so that a copy never
// comes from a template another schema or catalogue made.
std::string fingerprint(const std::string& seedFile)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::string identity = self.string() + '\n' + std::to_string(fs::file_size(self)) + '\n'
                         + std::to_string(fs::last_write_time(self).time_since_epoch().count()) + '\n';
    std::ifstream seed(seedFile, std::ios::binary);
    identity.append(std::istreambuf_iterator<char>(seed), std::istreambuf_iterator<char>());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(identity)));
    return hex;
}

// A real server's first start, so that the template holds whatever that start writes.
void startOnceOn(const std::string& databaseUrl)
{
    std::string pattern = (fs::temp_directory_path() / "kolavia-template-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    Settings settings;
    settings.listenHost = "127.0.0.1";
    settings.listenPort = 0;
    settings.threads = 1;
    settings.dataDir = (fs::path(pattern) / "data").string();
    settings.database = databaseUrl;
    settings.password.hashCost = PasswordHashCost::test;
    try {
        Server server(settings);
        server.start();
        server.stop();
        server.wait();
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(pattern, ignored);
        throw;
    }
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

} // namespace

std::string seededTemplate(const std::string& adminUrl)
{
    static std::string made;
    if (!made.empty())
        return made;
    // Names come from this program and process only, never from outside input.
    const std::string name = "kolavia_template_" + fingerprint(Settings{}.seedFile);
    db::PostgresConnection admin(adminUrl);
    // Session-wide: a process that dies while building releases it with its connection.
    admin.exec("SELECT pg_advisory_lock(?)", {templateLockKey});
    if (admin.query("SELECT 1 FROM pg_database WHERE datname = ?", {name}).empty()) {
        // What a process that died while building left (name_PID); nobody else builds while the lock is held.
        for (const auto& row : admin.query("SELECT datname FROM pg_database WHERE starts_with(datname, ?)", {name + "_"})) {
            const std::string& left = row.text(0);
            const auto pid = std::string_view(left).substr(name.size() + 1);
            if (!pid.empty() && std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
                admin.execScript("DROP DATABASE IF EXISTS " + left + " WITH (FORCE)");
        }
        const std::string building = name + "_" + std::to_string(getpid());
        admin.execScript("CREATE DATABASE " + building);
        try {
            startOnceOn(withDatabaseName(adminUrl, building));
        } catch (...) {
            admin.execScript("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
            throw;
        }
        // Named only once complete, so that no process ever copies half a template.
        admin.execScript("ALTER DATABASE " + building + " RENAME TO " + name);
    }
    admin.exec("SELECT pg_advisory_unlock(?)", {templateLockKey});
    made = name;
    return made;
}

} // namespace postgres_test_database
