#pragma once

#include "core/Settings.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

// Slow password work (hashing, verifying) run on a thread pool a few at a time. A job waiting for a
// worker waits in the queue of its kind: sign-ins are started before any waiting registration, and
// registrations never take the last worker when there are two or more, so a sign-in waits at most for
// the sign-ins ahead of it. Each queue is bounded, so a flood of one kind is refused rather than piled
// up. Shared with the jobs it has started, which may outlive their callers.
class HashingQueue : public std::enable_shared_from_this<HashingQueue>
{
public:
    enum class Kind { signIn, registration };

    HashingQueue(boost::asio::any_io_executor pool, std::size_t workers, const HashingLimits& limits);

    // Starts the job on the pool when a worker may take it, else queues it; false when its queue is full.
    bool submit(Kind kind, std::function<void()> job);

    // Whether a job of this kind would be taken now: lets a caller refuse early, before other work,
    // what submit() would refuse anyway. It may still be refused when it comes.
    bool hasRoom(Kind kind);

    // Runs the work in its turn and resumes the caller on its own executor with the result, or with
    // nothing when the queue of its kind is full. An exception of the work is thrown to the caller.
    template <class Work>
    boost::asio::awaitable<std::optional<std::invoke_result_t<Work&>>> run(Kind kind, Work work);

private:
    std::deque<std::function<void()>>& queueOf(Kind kind);
    std::size_t capacityOf(Kind kind) const;
    bool canStart(Kind kind) const;
    void startWaiting();
    void start(Kind kind, std::function<void()> job);
    void finished(Kind kind);

    boost::asio::any_io_executor m_pool;
    std::size_t m_workers;
    std::size_t m_registrationWorkers;
    HashingLimits m_limits;
    std::mutex m_mutex;
    std::size_t m_running = 0;
    std::size_t m_runningRegistrations = 0;
    std::deque<std::function<void()>> m_signIns;
    std::deque<std::function<void()>> m_registrations;
};

template <class Work>
boost::asio::awaitable<std::optional<std::invoke_result_t<Work&>>> HashingQueue::run(Kind kind, Work work)
{
    using Result = std::optional<std::invoke_result_t<Work&>>;
    // The caller stays suspended until the job completes it, so the job may use the work in its frame.
    co_return co_await boost::asio::async_initiate<const boost::asio::use_awaitable_t<>&,
                                                   void(std::exception_ptr, Result)>(
        [this, kind, &work](auto handler) {
            auto waiting = std::make_shared<decltype(handler)>(std::move(handler));
            auto complete = [waiting](std::exception_ptr error, Result result) {
                boost::asio::post(boost::asio::get_associated_executor(*waiting),
                                  [waiting, error, result = std::move(result)]() mutable {
                                      std::move (*waiting)(error, std::move(result));
                                  });
            };
            const bool queued = submit(kind, [complete, &work] {
                try {
                    complete(nullptr, Result(work()));
                } catch (...) {
                    complete(std::current_exception(), std::nullopt);
                }
            });
            if (!queued)
                complete(nullptr, std::nullopt);
        },
        boost::asio::use_awaitable);
}
