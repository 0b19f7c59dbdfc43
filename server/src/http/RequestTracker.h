#pragma once

#include <atomic>

// Counts requests between their first byte and their answer, so that a stopping server can let them
// finish; once draining, answers close their connection instead of keeping it alive.
class RequestTracker
{
public:
    class Scope
    {
    public:
        explicit Scope(RequestTracker& tracker) : m_tracker(tracker) { ++m_tracker.m_active; }
        ~Scope() { --m_tracker.m_active; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RequestTracker& m_tracker;
    };

    int active() const { return m_active.load(); }
    bool draining() const { return m_draining.load(); }
    void startDraining() { m_draining = true; }

private:
    std::atomic<int> m_active{0};
    std::atomic<bool> m_draining{false};
};
