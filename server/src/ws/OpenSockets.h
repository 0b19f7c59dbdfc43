#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

// The WebSocket connections open right now, so that a stopping server can close each of them properly
// (close code 1001, going away) instead of cutting it. Safe from any thread.
class OpenSockets
{
public:
    // Starts the close of one socket; called at most once, from any thread.
    using Closer = std::function<void()>;

    // Keeps a socket on the list for as long as it lives.
    class Registration
    {
    public:
        Registration(OpenSockets& sockets, std::uint64_t id) : m_sockets(sockets), m_id(id) {}
        ~Registration() { m_sockets.remove(m_id); }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        OpenSockets& m_sockets;
        std::uint64_t m_id;
    };

    // A socket that opens once closing began is closed at once.
    [[nodiscard]] Registration add(Closer closer);
    void closeAll();
    std::size_t count() const;

private:
    void remove(std::uint64_t id);

    mutable std::mutex m_mutex;
    std::map<std::uint64_t, Closer> m_closers;
    std::uint64_t m_nextId = 0;
    bool m_closing = false;
};
