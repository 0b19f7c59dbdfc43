/*
 * Runs one io_context per thread and hands the contexts out in turn. The contexts are made in the
 * constructor, the threads begin in start, and the destructor stops and joins them.
 */
#include "http/IoThreads.h"

#include <algorithm>

namespace asio = boost::asio;

IoThreads::IoThreads(std::size_t count)
{
    // A count of zero still makes one context.
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
        // One thread runs each context: the hint lets it skip locking meant for several.
        m_contexts.push_back(std::make_unique<asio::io_context>(1));
        // The work guard keeps run() from returning while a context has nothing queued yet.
        m_work.push_back(asio::make_work_guard(*m_contexts.back()));
    }
}

IoThreads::~IoThreads()
{
    stop();
    join();
}

asio::io_context& IoThreads::next()
{
    // Relaxed order is enough, since only the spreading matters. With 3 contexts, turns 0, 1, 2, 3
    // map to contexts 0, 1, 2, 0.
    return *m_contexts[m_turn.fetch_add(1, std::memory_order_relaxed) % m_contexts.size()];
}

void IoThreads::start()
{
    for (auto& context : m_contexts)
        m_threads.emplace_back([&context] { context->run(); });
}

void IoThreads::stop()
{
    for (auto& context : m_contexts)
        context->stop();
}

void IoThreads::join()
{
    for (auto& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}
