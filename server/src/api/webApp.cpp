#include "api/webApp.h"

#include "api/WebAppFiles.h"
#include "core/Texts.h"
#include "http/EntityTag.h"
#include "core/Problem.h"
#include "http/Router.h"

#include <array>
#include <utility>

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

constexpr std::string_view pageAddress = "/app/";
constexpr std::string_view pageFile = "index.html";

// The page, its style and script and the pictures it shows come from this server only, and its one
// request (the place) goes back to it; nothing else may run or load, whatever a place's texts hold.
constexpr std::string_view contentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'self'";

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> contentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
}};

std::string_view contentTypeOf(std::string_view name)
{
    for (const auto& [extension, type] : contentTypes) {
        if (name.ends_with(extension))
            return type;
    }
    return "application/octet-stream";
}

// Only the page's own files exist under /app/: a name is looked up, never turned into a path.
const WebAppFile& fileNamed(std::string_view name)
{
    for (const WebAppFile& file : webAppFiles()) {
        if (file.name == name)
            return file;
    }
    throw Problem(ProblemCode::notFound, texts::webAppFileNotFound);
}

// Every answer is revalidated (no-cache) and costs a 304 while the server runs the same page: a new
// server version never mixes its script with an older cached page.
Response answer(const Request& request, const WebAppFile& file)
{
    Response response;
    response.headers = {
        {"Content-Type", std::string(contentTypeOf(file.name))},
        {"Cache-Control", "no-cache"},
        {"ETag", std::string(file.entityTag)},
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", std::string(contentSecurityPolicy)},
    };
    const auto condition = request.header("If-None-Match");
    if (condition && ifNoneMatchNames(*condition, file.entityTag))
        response.status = status::not_modified;
    else
        response.body = std::string(file.bytes);
    return response;
}

// Relative names in the page (app.css, icon.svg) resolve under /app/ only from an address ending in "/".
Response redirectToPage()
{
    Response response;
    response.status = status::moved_permanently;
    response.headers = {{"Location", std::string(pageAddress)}};
    return response;
}

asio::awaitable<Response> page(Request& request)
{
    co_return answer(request, fileNamed(pageFile));
}

asio::awaitable<Response> file(Request& request)
{
    co_return answer(request, fileNamed(request.param("name")));
}

asio::awaitable<Response> withoutSlash(Request&)
{
    co_return redirectToPage();
}

} // namespace

void addWebAppRoutes(Router& router)
{
    for (const verb method : {verb::get, verb::head}) {
        router.add(method, "/app", Body::none(), Access::anyone, withoutSlash);
        router.add(method, pageAddress, Body::none(), Access::anyone, page);
        router.add(method, "/app/{name...}", Body::none(), Access::anyone, file);
    }
}
