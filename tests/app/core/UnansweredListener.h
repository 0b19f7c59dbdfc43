#pragma once

#include <QString>

// A loopback port that takes no new connection: it listens with an accept queue of one, filled at once
// by a connection of its own and never accepted, so the kernel drops every later connection attempt
// and a client waits on its connect time-out, as behind a dead link.
class UnansweredListener
{
public:
    UnansweredListener() = default;
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    bool listen();
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_listener = -1;
    int m_filler = -1;
    unsigned short m_port = 0;
};
