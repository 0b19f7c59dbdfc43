#include "UnansweredListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Beyond this many, the queue is taken to be unbounded and the port of no use.
constexpr int maxFillers = 16;
// A connection not made within this on loopback is left waiting by the kernel.
constexpr int connectWaitMs = 300;

sockaddr_in loopback(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}   // namespace

UnansweredListener::~UnansweredListener()
{
    close();
}

void UnansweredListener::close()
{
    for (const int filler : m_fillers)
        ::close(filler);
    m_fillers.clear();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

bool UnansweredListener::listen(unsigned short port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    socklen_t length = sizeof address;
    const int reuse = 1;   // the port may have just been let go by another listener
    if (m_listener < 0 || ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
        || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    // The kernel may queue a connection or two beyond the backlog: connections are made until one waits.
    const sockaddr_in target = loopback(m_port);
    for (int i = 0; i < maxFillers; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (filler < 0)
            return false;
        if (::connect(filler, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS) {
            ::close(filler);
            return false;
        }
        pollfd ready{filler, POLLOUT, 0};
        if (::poll(&ready, 1, connectWaitMs) == 0) {
            ::close(filler);
            return true;
        }
        m_fillers.push_back(filler);
    }
    return false;
}
