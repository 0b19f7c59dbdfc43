/*
 * Lookups that return nothing when a key is absent, and accessors for route-bound data that throw
 * logic_error when the route was not declared with that data.
 */
#include "http/Request.h"

#include <boost/beast/core/string.hpp>

#include <stdexcept>

std::optional<std::string_view> Request::header(std::string_view name) const
{
    // A linear scan in header order, so the first matching field wins when a name is repeated.
    for (const auto& [key, value] : headers) {
        if (boost::beast::iequals(key, name))
            return std::string_view(value);
    }
    return std::nullopt;
}

std::optional<std::string_view> Request::queryParam(std::string_view name) const
{
    const auto it = query.find(name);
    if (it == query.end())
        return std::nullopt;
    return std::string_view(it->second);
}

const std::string& Request::param(std::string_view name) const
{
    const auto it = params.find(name);
    // Reached only when a handler asks for a name its route pattern does not have.
    if (it == params.end())
        throw std::logic_error("route has no parameter " + std::string(name));
    return it->second;
}

const SignedInUser& Request::user() const
{
    if (!signedIn)
        throw std::logic_error("route " + path + " is not declared for signed-in users");
    return *signedIn;
}

UploadForm& Request::upload()
{
    if (!form)
        throw std::logic_error("route " + path + " takes no upload");
    return *form;
}
