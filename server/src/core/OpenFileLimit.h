#pragma once

#include <string>

// Raises this process's soft limit of open files to its hard limit: every connection, database file
// and media file sent takes a descriptor, and the usual soft limit of 1024 runs out long before memory
// does. Returns the reason when it could not be raised, empty otherwise.
std::string raiseOpenFileLimit();
