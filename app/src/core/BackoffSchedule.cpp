/*
 * Steps through pauses that double up to a cap. next returns the current pause and then moves one
 * step along.
 */
#include "core/BackoffSchedule.h"

#include <algorithm>

BackoffSchedule::BackoffSchedule(std::chrono::milliseconds first, std::chrono::milliseconds longest)
    : m_first(first), m_longest(std::max(first, longest)), m_next(first)
{
}

std::chrono::milliseconds BackoffSchedule::next()
{
    const std::chrono::milliseconds pause = m_next;
    // With first 1 s and longest 5 s, the calls give 1, 2, 4, 5, 5 s.
    m_next = std::min(m_next * 2, m_longest);
    return pause;
}

void BackoffSchedule::reset()
{
    m_next = m_first;
}
