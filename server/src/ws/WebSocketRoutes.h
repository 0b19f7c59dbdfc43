#pragma once

#include "http/Route.h"
#include "ws/LiveSocket.h"

#include <boost/asio/awaitable.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

// WebSocket endpoints by path. The session checks the upgrade before the handshake: an unregistered
// path gets an HTTP 404, a signed-in route without a valid `?token=` an HTTP 401. The handler then
// reads the open socket until it returns; the hub lists the socket meanwhile.
class WebSocketRoutes
{
public:
    using Handler = std::function<boost::asio::awaitable<void>(LiveSocket&)>;

    struct Route
    {
        Access access;
        Handler handler;
    };

    void add(std::string path, Access access, Handler handler);
    const Route* find(std::string_view path) const;

private:
    std::map<std::string, Route, std::less<>> m_routes;
};
