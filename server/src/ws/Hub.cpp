/*
 * Keeps every live socket under a numeric id, with a user-id multimap pointing at those ids, all
 * guarded by one mutex. add returns a Registration whose destructor calls remove, so a socket
 * stays listed while its registration lives. Fan-out and revocation copy the shared pointers out
 * under the lock, then call send or close unlocked; both only post work to the socket's executor.
 * closeAll sets m_closing so that a socket added afterwards is closed at once.
 */
#include "ws/Hub.h"

#include "ws/LiveSocket.h"

Hub::Registration Hub::add(std::shared_ptr<LiveSocket> socket)
{
    std::unique_lock lock(m_mutex);
    // Ids only grow and are never reused, so removing an old id cannot touch a newer socket.
    const std::uint64_t id = m_nextId++;
    if (socket->user())
        m_byUser.emplace(socket->user()->userId, id);
    const bool closeNow = m_closing;
    m_sockets.emplace(id, socket);
    lock.unlock();
    // close is called after unlocking, so the mutex is held only for the bookkeeping.
    if (closeNow)
        socket->close(close_codes::goingAway, "server stopping");
    return Registration(*this, id);
}

void Hub::toUser(std::string_view userId, const std::string& frame)
{
    for (const auto& socket : socketsOf(userId))
        socket->send(frame);
}

void Hub::toAll(const std::string& frame)
{
    for (const auto& socket : all())
        socket->send(frame);
}

void Hub::revokeUser(std::string_view userId)
{
    for (const auto& socket : socketsOf(userId))
        socket->close(close_codes::tokenRevoked, "signed out");
}

void Hub::revokeToken(std::string_view tokenHash)
{
    for (const auto& socket : all()) {
        // The index is by user only, so matching a token hash scans every socket.
        if (socket->user() && socket->user()->tokenHash == tokenHash)
            socket->close(close_codes::tokenRevoked, "signed out");
    }
}

void Hub::closeAll()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    for (const auto& socket : all())
        socket->close(close_codes::goingAway, "server stopping");
}

std::size_t Hub::count() const
{
    std::lock_guard lock(m_mutex);
    return m_sockets.size();
}

void Hub::remove(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sockets.find(id);
    if (it == m_sockets.end())
        return;
    if (const auto& user = it->second->user()) {
        // A user with several sockets has several entries under the same key, so only the entry
        // holding this id is erased.
        const auto [first, last] = m_byUser.equal_range(user->userId);
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == id) {
                m_byUser.erase(entry);
                break;
            }
        }
    }
    m_sockets.erase(it);
}

std::vector<std::shared_ptr<LiveSocket>> Hub::socketsOf(std::string_view userId) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<LiveSocket>> found;
    const auto [first, last] = m_byUser.equal_range(userId);
    for (auto entry = first; entry != last; ++entry)
        found.push_back(m_sockets.at(entry->second));
    return found;
}

std::vector<std::shared_ptr<LiveSocket>> Hub::all() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<LiveSocket>> found;
    found.reserve(m_sockets.size());
    for (const auto& [id, socket] : m_sockets)
        found.push_back(socket);
    return found;
}
