#pragma once

#include <vector>

// A loopback port that takes no new connection: it listens with the smallest accept queue, filled at
// once by connections of its own that are never accepted, so the kernel drops every later connection
// attempt and a client waits on its connect time-out, as behind a dead link.
class UnansweredListener
{
public:
    UnansweredListener() = default;
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    // On the given loopback port (0: a free one); false when it cannot be had or its queue filled.
    bool listen(unsigned short port = 0);
    // Frees the port; every connection left waiting on it is then refused.
    void close();
    unsigned short port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    unsigned short m_port = 0;
};
