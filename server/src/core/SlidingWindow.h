#pragma once

#include "core/RateLimit.h"

#include <chrono>
#include <deque>

// A RateLimit over hits kept in memory, for a subject that lives in one process (an open socket).
// Not thread-safe: its owner calls it from one strand.
class SlidingWindow
{
public:
    using Clock = std::chrono::steady_clock;

    explicit SlidingWindow(RateLimit limit) : m_limit(limit) {}

    // Counts a hit at `now` and says whether it stays within the limit; a refused hit is not counted.
    bool admit(Clock::time_point now);

private:
    RateLimit m_limit;
    std::deque<Clock::time_point> m_hits;
};
