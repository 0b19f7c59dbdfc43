/*
 * Schedules password jobs onto the pool under one mutex. submit() queues a job, and startWaiting()
 * starts as many as the worker counts allow. Each posted job calls finished() when it returns,
 * which frees its slot and starts the next waiting jobs. m_running counts every started job, and
 * m_runningRegistrations the registrations among them.
 */
#include "core/HashingQueue.h"

#include <algorithm>

// Zero workers are treated as one. Registrations may use all but one worker, except that with a
// single worker they may take it.
HashingQueue::HashingQueue(boost::asio::any_io_executor pool, std::size_t workers, const HashingLimits& limits)
    : m_pool(std::move(pool))
    , m_workers(std::max<std::size_t>(1, workers))
    , m_registrationWorkers(m_workers > 1 ? m_workers - 1 : 1)
    , m_limits(limits)
{
}

bool HashingQueue::submit(Kind kind, std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    auto& queue = queueOf(kind);
    // A job that can start now is accepted even when its queue is at capacity, so a capacity of 0
    // still accepts jobs while a worker is free.
    if (!canStart(kind) && queue.size() >= capacityOf(kind))
        return false;
    queue.push_back(std::move(job));
    // Jobs are pushed at the back and started from the front, so jobs of one kind start in the
    // order they came.
    startWaiting();
    return true;
}

bool HashingQueue::hasRoom(Kind kind)
{
    std::lock_guard lock(m_mutex);
    return canStart(kind) || queueOf(kind).size() < capacityOf(kind);
}

std::deque<std::function<void()>>& HashingQueue::queueOf(Kind kind)
{
    return kind == Kind::signIn ? m_signIns : m_registrations;
}

std::size_t HashingQueue::capacityOf(Kind kind) const
{
    return kind == Kind::signIn ? m_limits.signInQueue : m_limits.registrationQueue;
}

bool HashingQueue::canStart(Kind kind) const
{
    return m_running < m_workers && (kind == Kind::signIn || m_runningRegistrations < m_registrationWorkers);
}

// Sign-ins first; a registration only where it leaves a worker for them.
void HashingQueue::startWaiting()
{
    for (Kind kind : {Kind::signIn, Kind::registration}) {
        auto& queue = queueOf(kind);
        while (!queue.empty() && canStart(kind)) {
            start(kind, std::move(queue.front()));
            queue.pop_front();
        }
    }
}

void HashingQueue::start(Kind kind, std::function<void()> job)
{
    ++m_running;
    if (kind == Kind::registration)
        ++m_runningRegistrations;
    // shared_from_this() needs the queue to be owned by a shared_ptr. The capture keeps the queue
    // alive until finished() has run.
    boost::asio::post(m_pool, [self = shared_from_this(), kind, job = std::move(job)] {
        job();
        self->finished(kind);
    });
}

void HashingQueue::finished(Kind kind)
{
    std::lock_guard lock(m_mutex);
    // boost::asio::post never runs the job inside start(), so a job does not re-enter this lock on
    // the thread that holds it in startWaiting().
    --m_running;
    if (kind == Kind::registration)
        --m_runningRegistrations;
    startWaiting();
}
