/*
 * Serves the public catalogue: search, a single place, places near one, and recommendations for
 * the signed-in user. Search and single-place answers go through one shared CatalogueCache, keyed
 * by catalogue_keys and checked against the catalogue version read for each request, so kept
 * answers are sent as stored strings. A search that misses, nearby and recommendations run their
 * queries on the blocking pool through onPool, while a single place is read on the I/O thread.
 * Every successful answer carries Vary: Accept-Language because the texts follow the request's
 * language.
 */
#include "api/destinations.h"

#include "api/ApiContext.h"
#include "api/CatalogueCache.h"
#include "api/CatalogueKeys.h"
#include "api/DestinationJson.h"
#include "api/OnPool.h"
#include "core/RecommendationScorer.h"
#include "core/Texts.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "db/UserStore.h"
#include "core/Problem.h"
#include "http/Router.h"

#include <boost/json/serialize.hpp>

#include <memory>

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// The answer to `key` for the catalogue at `version` (read just before): kept from an earlier request,
// or made by `makeAnswer(version)` (nullopt when there is none) and kept.
template <class MakeAnswer>
std::shared_ptr<const std::string> catalogueAnswer(CatalogueCache& cache, CatalogueVersion version,
                                                   const std::string& key, MakeAnswer makeAnswer)
{
    // A hit needs both the key and the version; a change to the catalogue makes every kept answer
    // miss.
    if (auto kept = cache.find(key, version))
        return kept;
    const std::optional<boost::json::value> json = makeAnswer(version);
    // A missing answer, such as an unknown place, is neither serialised nor kept, so each such
    // request asks the database again.
    if (!json)
        return nullptr;
    // Serialised once; later hits send this exact text.
    auto answer = std::make_shared<const std::string>(boost::json::serialize(*json));
    cache.store(key, version, answer);
    return answer;
}

// Places answer their texts in the request's language.
Response okWith(const std::string& answer)
{
    // The kept text is the body as it is, with no further serialisation.
    return Response{status::ok, answer, {{"Vary", "Accept-Language"}}, std::nullopt};
}

Response okWith(const boost::json::value& answer)
{
    Response response = Response::json(status::ok, answer);
    response.headers.emplace_back("Vary", "Accept-Language");
    return response;
}

// A kept answer is served on the I/O thread (a one-row read of the version, then memory); a search that
// must be run goes to the pool.
asio::awaitable<Response> search(ApiContext& context, CatalogueCache& cache, Request& request)
{
    const DestinationFilter filter = context.catalogueValidator.filter(request.query);
    // The key is built from the validated filter, so two queries that validate to the same filter
    // share a key.
    const std::string key = catalogue_keys::search(filter, request.language);
    const CatalogueVersion version = context.database.withConnection(
        [](db::Connection& connection) { return DestinationStore(connection).version(); });
    if (const auto kept = cache.find(key, version))
        co_return okWith(*kept);
    // With the version read above: a change since then shows in the next search.
    const auto run = [&] {
        return context.database.withConnection([&](db::Connection& connection) {
            DestinationStore places(connection);
            // catalogueAnswer looks in the cache again, so an answer stored by a parallel search
            // since the check above is reused.
            return catalogueAnswer(cache, version, key, [&](CatalogueVersion at) {
                // The search runs at the version read earlier, the same one the answer is stored
                // under.
                const FoundPlaces found =
                    places.search(filter, context.settings.catalogue.maxResults, *context.searchIndex, at);
                return std::optional<boost::json::value>(resultsJson(found.places, [&](const DestinationRecord* place) {
                    return destinationJson(*place, request.language);
                }));
            });
        });
    };
    const auto answer = co_await onPool(context.blockingPool, run);
    // answer is never null here, since this makeAnswer returns a value in every case.
    co_return okWith(*answer);
}

asio::awaitable<Response> destination(ApiContext& context, CatalogueCache& cache, Request& request)
{
    const std::string& id = request.param("id");
    std::shared_ptr<const std::string> answer;
    // An id that cannot be one skips the database and is answered as not found.
    if (CatalogueValidator::isPossibleId(id)) {
        answer = context.database.withConnection([&](db::Connection& connection) {
            DestinationStore places(connection);
            const auto makeAnswer = [&](CatalogueVersion) -> std::optional<boost::json::value> {
                const auto place = places.find(id);
                if (!place)
                    return std::nullopt;
                return destinationJson(*place, request.language);
            };
            // The version and the place are read on one connection, on the I/O thread rather than
            // the pool.
            return catalogueAnswer(cache, places.version(), catalogue_keys::place(id, request.language), makeAnswer);
        });
    }
    if (!answer)
        throw Problem(ProblemCode::notFound, texts::destinationNotFound);
    co_return okWith(*answer);
}

asio::awaitable<Response> nearby(ApiContext& context, Request& request)
{
    const CatalogueValidator::Nearby wanted = context.catalogueValidator.nearby(request.query);
    const std::string& id = request.param("id");
    const auto run = [&] {
        return context.database.withConnection([&](db::Connection& connection) {
            DestinationStore places(connection);
            const std::optional<DestinationRecord> place = places.find(id);
            // An unknown id gives nullopt, turned into not found below.
            return place ? std::optional(places.near(*place, wanted.km, static_cast<std::size_t>(wanted.limit)))
                         : std::nullopt;
        });
    };
    const auto found = co_await onPool(context.blockingPool, run);
    if (!found)
        throw Problem(ProblemCode::notFound, texts::destinationNotFound);
    co_return okWith(resultsJson(*found, [&](const DestinationStore::Nearby& entry) {
        boost::json::object json = destinationJson(entry.place, request.language);
        // Each result is the place's object plus its distance in kilometres.
        json["distance_km"] = entry.distanceKm;
        return json;
    }));
}

// Scores the places that match an interest and the most popular ones: any other place has only its
// popularity, so it could not rank above those.
std::vector<RecommendationScorer::Scored> rankFor(ApiContext& context, const std::string& userId, std::size_t limit)
{
    return context.database.withConnection([&](db::Connection& connection) {
        const auto user = UserStore(connection).find(userId);
        // A token whose user no longer exists is answered as invalid.
        if (!user)
            throw Problem(ProblemCode::invalidToken, texts::invalidToken);
        // The scorer is built from the user's stored preferences and supplies the categories and
        // tag keys to look up.
        const RecommendationScorer scorer({user->preferences});
        DestinationStore places(connection);
        // Candidates matching an interest are capped at recommendationCandidates; the limit most
        // popular places are appended after them, so a place can appear in both lists.
        auto candidates = places.withCategoryOrTag(scorer.categories(), scorer.tagKeys(),
                                                   context.settings.catalogue.recommendationCandidates);
        auto popular = places.mostPopular(limit);
        candidates.insert(candidates.end(), std::make_move_iterator(popular.begin()),
                          std::make_move_iterator(popular.end()));
        auto kept = scorer.rank(std::move(candidates), limit);
        // Photos are attached only to the places kept after ranking, through pointers into the
        // ranked results, before they are returned.
        std::vector<DestinationRecord*> keptPlaces;
        for (RecommendationScorer::Scored& scored : kept)
            keptPlaces.push_back(&scored.place);
        places.attachPhotos(keptPlaces);
        return kept;
    });
}

asio::awaitable<Response> recommendations(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const auto limit = static_cast<std::size_t>(context.catalogueValidator.recommendationLimit(request.query));
    const auto run = [&] { return rankFor(context, session.userId, limit); };
    // Ranking reads the database, so it runs on the pool.
    const auto ranked = co_await onPool(context.blockingPool, run);
    co_return okWith(resultsJson(ranked, [&](const RecommendationScorer::Scored& scored) {
        return recommendationJson(scored, request.language);
    }));
}

} // namespace

void addDestinationRoutes(Router& router, ApiContext& context)
{
    // Shared by the routes' handlers, so it lives as long as the router does.
    const auto cache = std::make_shared<CatalogueCache>(constants::cachedCatalogueAnswers,
                                                        constants::cachedCatalogueBytes);
    // The cache serves search and single place only; nearby and recommendations are answered fresh
    // each time.
    router.add(verb::get, "/destinations", Body::none(), Access::anyone,
               [&context, cache](Request& request) { return search(context, *cache, request); });
    router.add(verb::get, "/destinations/{id}", Body::none(), Access::anyone,
               [&context, cache](Request& request) { return destination(context, *cache, request); });
    router.add(verb::get, "/destinations/{id}/nearby", Body::none(), Access::anyone,
               [&context](Request& request) { return nearby(context, request); });
    // Recommendations need a signed-in user; the other catalogue routes are open to anyone.
    router.add(verb::get, "/recommendations", Body::none(), Access::signedIn,
               [&context](Request& request) { return recommendations(context, request); });
}
