/*
 * Serves a liveness check that proves the database answers by running SELECT 1 on a connection
 * from withConnection.
 */
#include "api/health.h"

#include "api/ApiContext.h"
#include "core/Texts.h"
#include "db/Database.h"
#include "http/ProblemAnswer.h"
#include "http/Router.h"

#include <iostream>

namespace asio = boost::asio;
using boost::beast::http::status;

namespace {

asio::awaitable<Response> health(ApiContext& context, Request& request)
{
    // Any std::exception from getting the connection or running the query is logged to stderr and
    // answered as unavailable in the request's language; exceptions of other types are not caught
    // here.
    try {
        context.database.withConnection([](db::Connection& connection) { connection.query("SELECT 1"); });
    } catch (const std::exception& error) {
        std::cerr << "kolavia-server: health check failed: " << error.what() << std::endl;
        co_return answerTo(Problem(ProblemCode::unavailable, texts::databaseUnavailable), request.language);
    }
    co_return Response::json(status::ok, boost::json::object{{"status", texts::healthOk}});
}

} // namespace

void addHealthRoutes(Router& router, ApiContext& context)
{
    router.add(boost::beast::http::verb::get, "/health", Body::none(), Access::anyone,
               [&context](Request& request) { return health(context, request); });
}
