#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

class LiveSocket;

// The one table from an incoming frame's `type` to its handler. A frame that is no JSON object with a
// text `type`, a type nobody handles, or a handler's Problem is answered with an `error` frame (carrying
// the frame's `ref`), and the socket stays open.
class FrameDispatcher
{
public:
    using Handler = std::function<boost::asio::awaitable<void>(LiveSocket&, const boost::json::object&)>;

    void add(std::string type, Handler handler);
    boost::asio::awaitable<void> dispatch(LiveSocket& socket, std::string_view text) const;

private:
    std::map<std::string, Handler, std::less<>> m_handlers;
};
