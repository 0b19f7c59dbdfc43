#pragma once

#include <filesystem>

// Where the seed catalogue lies when neither --seed nor KOLAVIA_SEED names one. Nothing of the source
// tree is compiled in, so a build can move and two checkouts share compiled objects: the build links
// data/ beside each executable that needs it, and an install puts it in ../share/kolavia-server/.
class SeedLocation
{
public:
    // For a program at `executable`: data/destinations.json beside it, else
    // ../share/kolavia-server/destinations.json, whichever exists first; when neither does, the first,
    // so that the error met on an empty database names a place where the catalogue belongs.
    static std::filesystem::path find(const std::filesystem::path& executable);

    // find() for the program that is running.
    static std::filesystem::path forThisProgram();
};
