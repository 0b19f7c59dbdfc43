#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <type_traits>

// Runs slow blocking work (password hashing) on the blocking pool and resumes the calling coroutine
// on its own executor, so I/O threads keep serving other connections meanwhile.
template <class Function>
boost::asio::awaitable<std::invoke_result_t<Function&>> offload(boost::asio::any_io_executor pool, Function function)
{
    using Result = std::invoke_result_t<Function&>;
    co_return co_await boost::asio::co_spawn(
        pool,
        [function = std::move(function)]() mutable -> boost::asio::awaitable<Result> { co_return function(); },
        boost::asio::use_awaitable);
}
