#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// A loopback server that hands out the public web page as kolavia-server serves it (the same bytes and
// headers) and fails every other request: the page then meets a catalogue that answers 503 or one
// that closes the connection without answering, as an unreachable or broken server would.
class BrokenCatalogueServer
{
public:
    enum class Failure { serviceUnavailable, connectionClosed };

    // Copies the page's files from the kolavia-server listening on `realPort`.
    BrokenCatalogueServer(unsigned short realPort, Failure failure);
    ~BrokenCatalogueServer();
    BrokenCatalogueServer(const BrokenCatalogueServer&) = delete;
    BrokenCatalogueServer& operator=(const BrokenCatalogueServer&) = delete;

    unsigned short port() const { return m_port; }

private:
    struct File
    {
        std::string target;
        std::string answer;   // the whole HTTP answer
    };

    void serve();
    void answer(int client) const;

    std::vector<File> m_files;
    Failure m_failure;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
