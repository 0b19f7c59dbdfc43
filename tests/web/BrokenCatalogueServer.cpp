/*
 * Serves copies of the page's four files, fetched once from a real server, on a loopback port of
 * its own, and fails every other target. One thread runs serve, which accepts clients one at a
 * time and passes each to answer; the destructor raises m_stopping and joins that thread.
 */
#include "BrokenCatalogueServer.h"

#include "support/HttpConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

constexpr const char* pageFiles[] = {"/app/", "/app/app.css", "/app/app.js", "/app/icon.svg"};
constexpr const char* copiedHeaders[] = {"content-type", "content-security-policy", "x-content-type-options"};
// Content-Length 34 is the byte count of the JSON body, so a change to the message must change it
// too.
constexpr auto unavailable = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                             "Content-Length: 34\r\nConnection: close\r\n\r\n{\"detail\": \"Database unavailable\"}";

// The request line's target, once the whole head has arrived.
std::string targetOf(int client)
{
    std::string head;
    char buffer[4096];
    // Each read waits at most 5 seconds; a silent or closed client yields an empty target, which
    // matches no file and so gets the failure.
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd ready{client, POLLIN, 0};
        if (poll(&ready, 1, 5000) <= 0)
            return {};
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0)
            return {};
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const auto start = head.find(' ') + 1;
    return head.substr(start, head.find(' ', start) - start);
}

void writeAll(int client, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a peer that hung up into an error return instead of a SIGPIPE that
        // would end the test process.
        const ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

BrokenCatalogueServer::BrokenCatalogueServer(unsigned short realPort, Failure failure)
    : m_failure(failure)
{
    HttpConnection real(realPort);
    for (const char* target : pageFiles) {
        const HttpAnswer file = real.request("GET", target);
        // The status code is copied but the reason phrase is always OK.
        std::string answer = "HTTP/1.1 " + std::to_string(file.status) + " OK\r\n";
        for (const char* name : copiedHeaders)
            answer += std::string(name) + ": " + file.header(name) + "\r\n";
        answer += "Content-Length: " + std::to_string(file.body.size()) + "\r\nConnection: close\r\n\r\n" + file.body;
        m_files.push_back({target, std::move(answer)});
    }

    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed struct, so the kernel picks a free one, which getsockname
    // reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_listener, 16) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the broken catalogue server cannot listen");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

BrokenCatalogueServer::~BrokenCatalogueServer()
{
    m_stopping = true;
    m_thread.join();
    close(m_listener);
}

void BrokenCatalogueServer::serve()
{
    while (!m_stopping) {
        pollfd ready{m_listener, POLLIN, 0};
        // The 100 ms poll bounds how long the destructor's join waits for the loop to see
        // m_stopping.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        answer(client);
        close(client);
    }
}

void BrokenCatalogueServer::answer(int client) const
{
    std::string target = targetOf(client);
    // "/app/app.js?v=2" becomes "/app/app.js"; matching is exact, so "/app" without its slash
    // falls to the failure.
    target = target.substr(0, target.find('?'));
    for (const File& file : m_files) {
        if (file.target == target) {
            writeAll(client, file.answer);
            return;
        }
    }
    if (m_failure == Failure::serviceUnavailable)
        writeAll(client, unavailable);
}
