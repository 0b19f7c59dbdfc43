#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Counts the open connections of each TCP peer address, so that one client cannot take every
// descriptor of the process. Behind a load balancer the peer is the balancer itself, so the cap must
// then be raised to what the balancer may hold open.
class ConnectionsPerAddress
{
public:
    explicit ConnectionsPerAddress(std::size_t cap);

    // One connection counted while it lives.
    class Slot
    {
    public:
        Slot(ConnectionsPerAddress& owner, std::string address);
        ~Slot();
        Slot(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        Slot& operator=(Slot&&) = delete;

    private:
        ConnectionsPerAddress* m_owner;
        std::string m_address;
    };

    // A slot, or nothing when the address already holds its cap of connections.
    std::optional<Slot> open(const std::string& address);

private:
    void release(const std::string& address);

    std::size_t m_cap;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::size_t> m_open;
};
