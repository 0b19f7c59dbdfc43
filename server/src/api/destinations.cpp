#include "api/destinations.h"

#include "api/ApiContext.h"
#include "api/DestinationJson.h"
#include "core/RecommendationScorer.h"
#include "core/Texts.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "db/UserStore.h"
#include "http/HttpError.h"
#include "http/Router.h"

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

asio::awaitable<Response> search(ApiContext& context, Request& request)
{
    const DestinationFilter filter = context.catalogueValidator.filter(request.query);
    const auto places = context.database.withConnection([&](db::Connection& connection) {
        return DestinationStore(connection).search(filter, context.settings.catalogue.maxResults);
    });
    co_return Response::json(status::ok, resultsJson(places, destinationJson));
}

asio::awaitable<Response> destination(ApiContext& context, Request& request)
{
    const std::string& id = request.param("id");
    std::optional<DestinationRecord> place;
    if (CatalogueValidator::isPossibleId(id)) {
        place = context.database.withConnection(
            [&](db::Connection& connection) { return DestinationStore(connection).find(id); });
    }
    if (!place)
        throw HttpError(status::not_found, texts::destinationNotFound);
    co_return Response::json(status::ok, destinationJson(*place));
}

// Scores the places that match an interest and the most popular ones: any other place has only its
// popularity, so it could not rank above those.
asio::awaitable<Response> recommendations(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const auto limit = static_cast<std::size_t>(context.catalogueValidator.recommendationLimit(request.query));

    const auto ranked = context.database.withConnection([&](db::Connection& connection) {
        const auto user = UserStore(connection).find(session.userId);
        if (!user)
            throw HttpError::unauthorized(texts::invalidToken);
        const RecommendationScorer scorer({user->preferences});
        DestinationStore places(connection);
        auto candidates = places.withCategoryOrTag(scorer.categories(), scorer.tagKeys(),
                                                   context.settings.catalogue.recommendationCandidates);
        auto popular = places.mostPopular(limit);
        candidates.insert(candidates.end(), std::make_move_iterator(popular.begin()),
                          std::make_move_iterator(popular.end()));
        auto kept = scorer.rank(std::move(candidates), limit);
        std::vector<DestinationRecord*> keptPlaces;
        for (RecommendationScorer::Scored& scored : kept)
            keptPlaces.push_back(&scored.place);
        places.attachPhotos(keptPlaces);
        return kept;
    });
    co_return Response::json(status::ok, resultsJson(ranked, recommendationJson));
}

} // namespace

void addDestinationRoutes(Router& router, ApiContext& context)
{
    router.add(verb::get, "/destinations", Body::none(), Access::anyone,
               [&context](Request& request) { return search(context, request); });
    router.add(verb::get, "/destinations/{id}", Body::none(), Access::anyone,
               [&context](Request& request) { return destination(context, request); });
    router.add(verb::get, "/recommendations", Body::none(), Access::signedIn,
               [&context](Request& request) { return recommendations(context, request); });
}
