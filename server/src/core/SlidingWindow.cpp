/*
 * Expires hits a full window old or older, refuses past decidingHitIndex(), and records only
 * admitted hits.
 */
#include "core/SlidingWindow.h"

bool SlidingWindow::admit(Clock::time_point now)
{
    while (!m_hits.empty() && m_hits.front() <= now - m_limit.window)
        m_hits.pop_front();
    if (static_cast<std::int64_t>(m_hits.size()) > m_limit.decidingHitIndex())
        return false;
    m_hits.push_back(now);
    return true;
}
