/*
 * Registers the favourites endpoints, all for signed-in users and keyed by their userId. Each
 * change runs on one connection inside context.database.transaction: requireDestination, then the
 * FavoriteStore write, then live_events::favoritesChanged. context.events is woken only after that
 * call returns. Listing reads through withConnection without a transaction.
 */
#include "api/favorites.h"

#include "api/ApiContext.h"
#include "api/LiveEvents.h"
#include "core/CatalogueValidator.h"
#include "core/Clock.h"
#include "core/Texts.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "db/FavoriteStore.h"
#include "core/Problem.h"
#include "http/Router.h"
#include "ws/EventRelay.h"

#include <boost/json/value_from.hpp>

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

void requireDestination(db::Connection& connection, const std::string& id)
{
    // A malformed id (empty, too long, invalid UTF-8 or holding U+0000) fails before any query and
    // gets the same 404 as an unknown place, so a caller cannot tell the two apart.
    if (!CatalogueValidator::isPossibleId(id) || !DestinationStore(connection).exists(id))
        throw Problem(ProblemCode::notFound, texts::destinationNotFound);
}

Response favoriteAnswer(const std::string& id, bool favorite)
{
    // Answers with the requested state, not the earlier one: a POST on a place that is already a
    // favourite still reports favorite true.
    return Response::json(status::ok, boost::json::object{{"destination_id", id}, {"favorite", favorite}});
}

asio::awaitable<Response> list(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const auto ids = context.database.withConnection(
        [&](db::Connection& connection) { return FavoriteStore(connection).destinationIds(session.userId); });
    // value_from turns the ids into a JSON array.
    co_return Response::json(status::ok, boost::json::object{{"destination_ids", boost::json::value_from(ids)}});
}

// Adding a favourite that is one already changes nothing, and so does removing one that is not.
asio::awaitable<Response> add(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const std::string& id = request.param("id");
    context.database.transaction([&](db::Connection& connection) {
        // If the place is missing, the Problem is thrown here, before FavoriteStore is touched.
        requireDestination(connection, id);
        FavoriteStore(connection).add(session.userId, id, unixNow());
        live_events::favoritesChanged(connection, session.userId);
    });
    context.events.wake();
    co_return favoriteAnswer(id, true);
}

asio::awaitable<Response> remove(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const std::string& id = request.param("id");
    context.database.transaction([&](db::Connection& connection) {
        // The existence check also applies to removal, so a DELETE of an unknown place is a 404
        // rather than a no-op.
        requireDestination(connection, id);
        FavoriteStore(connection).remove(session.userId, id);
        live_events::favoritesChanged(connection, session.userId);
    });
    context.events.wake();
    co_return favoriteAnswer(id, false);
}

} // namespace

void addFavoriteRoutes(Router& router, ApiContext& context)
{
    // The changes take no input beyond the path; a body is tolerated, as it always was.
    const Body tolerated = Body::json(context.settings.http.bodyBytes);
    // Each lambda keeps a reference to context, so context must outlive the router.
    router.add(verb::get, "/favorites", Body::none(), Access::signedIn,
               [&context](Request& request) { return list(context, request); });
    router.add(verb::post, "/favorites/{id}", tolerated, Access::signedIn,
               [&context](Request& request) { return add(context, request); });
    router.add(verb::delete_, "/favorites/{id}", tolerated, Access::signedIn,
               [&context](Request& request) { return remove(context, request); });
}
