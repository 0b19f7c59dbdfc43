#pragma once

#include <chrono>

// The pauses between attempts to reach the backend again: the first pause, then each one twice the
// one before, never longer than the longest.
class BackoffSchedule
{
public:
    BackoffSchedule(std::chrono::milliseconds first, std::chrono::milliseconds longest);

    // The pause before the next attempt; each call moves one step along.
    std::chrono::milliseconds next();
    // Back to the first pause.
    void reset();

private:
    std::chrono::milliseconds m_first;
    std::chrono::milliseconds m_longest;
    std::chrono::milliseconds m_next;
};
