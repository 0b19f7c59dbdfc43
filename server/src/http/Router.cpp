/*
 * Matches request paths against registered patterns. add splits a pattern into segments and
 * inserts it in order of specificity. match walks the routes in that order and takes the first
 * that fits both path and method, decoding its parameters. Routes that fit the path but not the
 * method are gathered into an Allow list for a 405.
 */
#include "http/Router.h"

#include "core/Texts.h"
#include "http/HttpError.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A path that does not start with '/' gives no segments. Otherwise each slash starts a new segment
// and empty ones are kept: "/" gives one empty segment, and "/a//b/" gives "a", "", "b", "".
std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> segments;
    if (path.empty() || path.front() != '/')
        return segments;
    path.remove_prefix(1);
    while (true) {
        const auto slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

bool isParameter(std::string_view segment)
{
    // At least one character must sit between the braces, so "{}" stays a literal segment.
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

bool isRest(std::string_view segment)
{
    return isParameter(segment) && segment.ends_with("...}");
}

std::string parameterName(std::string_view segment)
{
    // Strips the braces, and for a rest segment the dots too: "{path...}" has 9 characters, so 4
    // are kept from index 1, giving "path".
    return std::string(segment.substr(1, segment.size() - (isRest(segment) ? 5 : 2)));
}

std::string decoded(std::string_view segment)
{
    // A broken escape is the client's fault and is answered with a 400.
    auto value = percentDecode(segment, false);
    if (!value)
        throw Problem(ProblemCode::malformedRequest, texts::badTarget);
    return std::move(*value);
}

} // namespace

void Router::add(boost::beast::http::verb method, std::string_view pattern, Body body, Access access,
                 Handler handler)
{
    Route route{method, {}, std::move(body), access, std::move(handler)};
    for (std::string_view segment : splitPath(pattern))
        route.segments.emplace_back(segment);
    // splitPath returns at least one segment for any pattern that starts with '/', so only a
    // pattern without that leading slash ends up here.
    if (route.segments.empty())
        throw std::invalid_argument("route pattern must start with /");
    // The loop stops before the last segment, so a rest segment at any earlier position is
    // refused.
    for (std::size_t i = 0; i + 1 < route.segments.size(); ++i) {
        if (isRest(route.segments[i]))
            throw std::invalid_argument("only the last segment of a route pattern may take the rest of the path");
    }
    // Kept most specific first, so that a literal segment wins over a parameter whatever the order of
    // registration: "/itineraries/feed" before "/itineraries/{id}".
    const auto after = std::upper_bound(m_routes.begin(), m_routes.end(), route, [](const Route& a, const Route& b) {
        return specificity(a) < specificity(b);
    });
    m_routes.insert(after, std::move(route));
}

std::vector<int> Router::specificity(const Route& route)
{
    // The vectors compare lexicographically: "/itineraries/feed" gives {0,0} and sorts before
    // "/itineraries/{id}" with {0,1}, and a shorter prefix such as {0} sorts before {0,0}.
    std::vector<int> ranks;
    for (const std::string& segment : route.segments)
        ranks.push_back(isRest(segment) ? 2 : isParameter(segment) ? 1 : 0);
    return ranks;
}

bool Router::fits(const Route& route, const std::vector<std::string_view>& segments)
{
    const bool takesRest = isRest(route.segments.back());
    // A rest route needs at least as many path segments as its pattern has; any other route needs
    // exactly as many.
    if (takesRest ? segments.size() < route.segments.size() : segments.size() != route.segments.size())
        return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Every path segment past the end of the pattern is checked against the pattern's last
        // segment, which is the rest segment.
        const std::string& expected = route.segments[std::min(i, route.segments.size() - 1)];
        // A parameter takes any non-empty segment; a literal must match the raw segment byte for
        // byte, before any decoding.
        if (isParameter(expected) ? segments[i].empty() : expected != segments[i])
            return false;
    }
    return true;
}

Router::Match Router::match(boost::beast::http::verb method, std::string_view path) const
{
    const auto segments = splitPath(path);
    std::string allowed;
    for (const Route& route : m_routes) {
        if (!fits(route, segments))
            continue;
        // A route that fits the path under another method adds that method to Allow, and the
        // search goes on because a later route may take this method.
        if (route.method != method) {
            if (!allowed.empty())
                allowed += ", ";
            allowed += std::string(boost::beast::http::to_string(route.method));
            continue;
        }
        Match match{&route.handler, &route.body, route.access, {}};
        for (std::size_t i = 0; i < route.segments.size(); ++i) {
            const std::string& name = route.segments[i];
            if (!isParameter(name))
                continue;
            // The route is already chosen when this runs, so a broken escape here throws a 400
            // rather than falling through to another route.
            std::string value = decoded(segments[i]);
            if (isRest(name)) {
                // For "/media/{path...}" and the path "/media/a/b%20c", the value becomes "a/b c".
                for (std::size_t rest = i + 1; rest < segments.size(); ++rest)
                    value += "/" + decoded(segments[rest]);
            }
            match.params.emplace(parameterName(name), std::move(value));
        }
        return match;
    }
    // Only when no route fit with this method but some route fit with another.
    if (!allowed.empty())
        throw HttpError(ProblemCode::methodNotAllowed, texts::methodNotAllowed,
                        {{"Allow", allowed}});
    throw Problem(ProblemCode::notFound, texts::notFound);
}
