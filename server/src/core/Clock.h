#pragma once

#include <chrono>
#include <cstdint>

// Stored instants are whole seconds since the Unix epoch, the same in both databases.
inline std::int64_t unixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}
