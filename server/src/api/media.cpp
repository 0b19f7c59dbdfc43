#include "api/media.h"

#include "api/ApiContext.h"
#include "core/Texts.h"
#include "core/Utf8.h"
#include "http/HttpError.h"
#include "http/Router.h"

#include <boost/beast/core/string.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

namespace asio = boost::asio;
namespace fs = std::filesystem;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// Changes whenever the file is replaced or rewritten.
std::string entityTag(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto modified = fs::last_write_time(file, ec).time_since_epoch().count();
    std::ostringstream tag;
    tag << '"' << std::hex << size << '-' << modified << '"';
    return tag.str();
}

bool matches(std::string_view ifNoneMatch, std::string_view tag)
{
    if (boost::beast::iequals(ifNoneMatch, "*"))
        return true;
    while (!ifNoneMatch.empty()) {
        const auto comma = ifNoneMatch.find(',');
        std::string_view candidate = utf8::trimmed(ifNoneMatch.substr(0, comma));
        if (candidate.starts_with("W/"))
            candidate.remove_prefix(2);
        if (candidate == tag)
            return true;
        if (comma == std::string_view::npos)
            break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

asio::awaitable<Response> media(ApiContext& context, Request& request)
{
    const auto file = context.media.resolve(request.param("path"));
    if (!file)
        throw HttpError(status::not_found, texts::mediaNotFound);

    const std::string tag = entityTag(file->path);
    Response response;
    response.headers = {
        {"Content-Type", file->contentType},
        {"Cache-Control", "public, max-age=" + std::to_string(context.settings.media.cacheMaxAge.count())},
        {"ETag", tag},
        // Pictures are shown, never run: an SVG opened on its own gets no scripts and no requests.
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; sandbox"},
    };
    if (const auto condition = request.header("If-None-Match"); condition && matches(*condition, tag)) {
        response.status = status::not_modified;
        co_return response;
    }

    std::ifstream in(file->path, std::ios::binary);
    if (!in)
        throw HttpError(status::not_found, texts::mediaNotFound);
    response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    co_return response;
}

} // namespace

void addMediaRoutes(Router& router, ApiContext& context)
{
    router.add(verb::get, "/media/{path...}", [&context](Request& request) { return media(context, request); });
}
