#include "http/Router.h"

#include "core/Texts.h"
#include "http/HttpError.h"

#include <stdexcept>

namespace {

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
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

} // namespace

void Router::add(boost::beast::http::verb method, std::string_view pattern, Handler handler)
{
    Route route{method, {}, std::move(handler)};
    for (std::string_view segment : splitPath(pattern))
        route.segments.emplace_back(segment);
    if (route.segments.empty())
        throw std::invalid_argument("route pattern must start with /");
    m_routes.push_back(std::move(route));
}

bool Router::fits(const Route& route, const std::vector<std::string_view>& segments)
{
    if (route.segments.size() != segments.size())
        return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& expected = route.segments[i];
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
        if (route.method != method) {
            if (!allowed.empty())
                allowed += ", ";
            allowed += std::string(boost::beast::http::to_string(route.method));
            continue;
        }
        Match match{&route.handler, {}};
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const std::string& name = route.segments[i];
            if (!isParameter(name))
                continue;
            auto value = percentDecode(segments[i], false);
            if (!value)
                throw HttpError::badRequest(texts::badTarget);
            match.params.emplace(name.substr(1, name.size() - 2), std::move(*value));
        }
        return match;
    }
    if (!allowed.empty())
        throw HttpError(boost::beast::http::status::method_not_allowed, texts::methodNotAllowed,
                        {{"Allow", allowed}});
    throw HttpError(boost::beast::http::status::not_found, texts::notFound);
}
