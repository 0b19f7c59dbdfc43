#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LiveSocket;

// The sockets open in this process, indexed by user (a user may have several: the chat room, the call
// listener and a call screen each open their own), so that frames fan out to a user or to everyone and a
// revoked session's sockets close. Safe from any thread; sending never waits for a socket.
class Hub
{
public:
    // Keeps a socket listed for as long as its coroutine reads it.
    class Registration
    {
    public:
        Registration(Hub& hub, std::uint64_t id) : m_hub(hub), m_id(id) {}
        ~Registration() { m_hub.remove(m_id); }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        Hub& m_hub;
        std::uint64_t m_id;
    };

    // A socket that opens once closing began is closed at once (1001).
    [[nodiscard]] Registration add(std::shared_ptr<LiveSocket> socket);

    void toUser(std::string_view userId, const std::string& frame);
    void toAll(const std::string& frame);
    // Closes with 4001 the sockets of every session of the user, or of the session with this token.
    void revokeUser(std::string_view userId);
    void revokeToken(std::string_view tokenHash);
    // The server stops: every socket closes with 1001 (going away).
    void closeAll();
    std::size_t count() const;

private:
    void remove(std::uint64_t id);
    std::vector<std::shared_ptr<LiveSocket>> socketsOf(std::string_view userId) const;
    std::vector<std::shared_ptr<LiveSocket>> all() const;

    mutable std::mutex m_mutex;
    std::map<std::uint64_t, std::shared_ptr<LiveSocket>> m_sockets;
    std::multimap<std::string, std::uint64_t, std::less<>> m_byUser;
    std::uint64_t m_nextId = 0;
    bool m_closing = false;
};
