#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

// At most `maxHits` within any `window`: the rule of every limit the server applies, whether its hits are
// kept in the database (per address or user, shared by every server process) or in memory (per socket).
struct RateLimit
{
    int maxHits = 1;
    std::chrono::seconds window{1};

    // Newest first, the hit whose leaving the window brings the subject back under the limit.
    std::int64_t decidingHitIndex() const { return std::max(maxHits, 1) - 1; }

    // How long a subject whose deciding hit happened at `decidingHitAt` still waits at `now` (whole
    // seconds, at least one); nothing once that hit has left the window.
    std::optional<std::chrono::seconds> waitFor(std::int64_t decidingHitAt, std::int64_t now) const
    {
        const std::int64_t leavesAt = decidingHitAt + window.count();
        if (leavesAt <= now)
            return std::nullopt;
        return std::chrono::seconds(std::max<std::int64_t>(1, leavesAt - now));
    }
};
