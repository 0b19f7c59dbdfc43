#include "core/SeedLocation.h"

#include <system_error>
#include <vector>

namespace {

// Relative to the folder of the executable: a build tree first, then an installed layout.
const char* const seedPaths[] = {
    "data/destinations.json",
    "../share/kolavia-server/destinations.json",
};

std::vector<std::filesystem::path> candidates(const std::filesystem::path& executable)
{
    std::vector<std::filesystem::path> paths;
    for (const char* relative : seedPaths)
        paths.push_back((executable.parent_path() / relative).lexically_normal());
    return paths;
}

} // namespace

std::filesystem::path SeedLocation::find(const std::filesystem::path& executable)
{
    const auto paths = candidates(executable);
    for (const auto& path : paths) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored))
            return path;
    }
    return paths.front();
}

std::filesystem::path SeedLocation::forThisProgram()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the places are looked for from the working folder.
    return find(error ? std::filesystem::path() : executable);
}
