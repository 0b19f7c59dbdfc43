/*
 * Keeps one close callback per open connection, keyed by an ever-growing id and guarded by a
 * mutex; a Registration erases its entry when destroyed. closeAll sets the closing flag, copies
 * every callback and calls them outside the lock. add calls a callback at once when closing has
 * already begun.
 */
#include "ws/OpenSockets.h"

#include <vector>

OpenSockets::Registration OpenSockets::add(Closer closer)
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t id = m_nextId++;
    const bool closeNow = m_closing;
    const Closer& kept = m_closers.emplace(id, std::move(closer)).first->second;
    const Closer now = closeNow ? kept : Closer();
    lock.unlock();
    if (now)
        now();
    return Registration(*this, id);
}

void OpenSockets::closeAll()
{
    std::vector<Closer> closers;
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        for (auto& [id, closer] : m_closers)
            closers.push_back(closer);
    }
    for (const Closer& closer : closers)
        closer();
}

std::size_t OpenSockets::count() const
{
    std::lock_guard lock(m_mutex);
    return m_closers.size();
}

void OpenSockets::remove(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    m_closers.erase(id);
}
