#pragma once

#include "http/Request.h"
#include "http/Response.h"
#include "http/Route.h"

#include <boost/asio/awaitable.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Maps a method and a path to a coroutine handler and to what the route takes: its body and who may
// call it. Patterns are literal segments and {name} segments, each matching one non-empty segment:
// "/destinations/{id}". A last segment {name...} takes one or more non-empty segments, decoded one by
// one and joined with "/": "/media/{path...}". Where several patterns fit a path, the one whose first
// differing segment is literal wins.
class Router
{
public:
    using Handler = std::function<boost::asio::awaitable<Response>(Request&)>;

    void add(boost::beast::http::verb method, std::string_view pattern, Body body, Access access, Handler handler);

    struct Match
    {
        const Handler* handler;
        const Body* body;
        Access access;
        QueryParams params;
    };

    // Throws a Problem: not_found when no pattern fits the path, method_not_allowed (an HttpError with Allow) when only the method differs,
    // 400 when a segment has a broken escape.
    Match match(boost::beast::http::verb method, std::string_view path) const;

private:
    struct Route
    {
        boost::beast::http::verb method;
        std::vector<std::string> segments;
        Body body;
        Access access;
        Handler handler;
    };

    // Segment by segment: literal 0, parameter 1, rest 2; smaller sorts first.
    static std::vector<int> specificity(const Route& route);
    static bool fits(const Route& route, const std::vector<std::string_view>& segments);

    std::vector<Route> m_routes;
};
