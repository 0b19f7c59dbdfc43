/*
 * Keeps a mutex-guarded count per address. open raises the count unless the cap is reached and
 * hands out a move-only Slot. That Slot's destructor gives the count back through release.
 */
#include "http/ConnectionsPerAddress.h"

#include <utility>

ConnectionsPerAddress::ConnectionsPerAddress(std::size_t cap)
    : m_cap(cap)
{
}

ConnectionsPerAddress::Slot::Slot(ConnectionsPerAddress& owner, std::string address)
    : m_owner(&owner)
    , m_address(std::move(address))
{
}

ConnectionsPerAddress::Slot::~Slot()
{
    // A moved-from slot has no owner and releases nothing, so each count is returned exactly once.
    if (m_owner)
        m_owner->release(m_address);
}

ConnectionsPerAddress::Slot::Slot(Slot&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr))
    , m_address(std::move(other.m_address))
{
}

std::optional<ConnectionsPerAddress::Slot> ConnectionsPerAddress::open(const std::string& address)
{
    {
        const std::lock_guard lock(m_mutex);
        // operator[] starts an address not seen before at zero.
        std::size_t& count = m_open[address];
        if (count >= m_cap)
            return std::nullopt;
        ++count;
    }
    return std::optional<Slot>(std::in_place, *this, address);
}

void ConnectionsPerAddress::release(const std::string& address)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_open.find(address);
    // Erased at zero so the map holds only addresses with open connections; an address not in the
    // map is ignored.
    if (it != m_open.end() && --it->second == 0)
        m_open.erase(it);
}
