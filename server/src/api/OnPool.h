#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <type_traits>

// Runs blocking work (a slow query, image work) on the pool and resumes the caller on its own I/O thread,
// so the other connections of that thread are not held up meanwhile; an exception of the work is thrown
// to the caller.
template <class Work>
boost::asio::awaitable<std::invoke_result_t<Work&>> onPool(boost::asio::any_io_executor pool, Work work)
{
    co_return co_await boost::asio::co_spawn(
        pool, [&work]() -> boost::asio::awaitable<std::invoke_result_t<Work&>> { co_return work(); },
        boost::asio::use_awaitable);
}
