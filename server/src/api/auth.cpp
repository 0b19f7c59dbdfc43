#include "api/auth.h"

#include "api/ApiContext.h"
#include "api/UserJson.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "core/Offload.h"
#include "core/Random.h"
#include "core/Texts.h"
#include "core/Tokens.h"
#include "db/Database.h"
#include "db/LoginFailureStore.h"
#include "db/SessionStore.h"
#include "db/UserStore.h"
#include "http/HttpError.h"
#include "http/Router.h"

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

Response sessionAnswer(status code, const std::string& token, const UserRecord& user)
{
    Response response = Response::json(code, boost::json::object{
        {"access_token", token},
        {"token_type", texts::tokenType},
        {"user", userJson(user)},
    });
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

void startSession(db::Connection& connection, const ApiContext& context, const std::string& tokenHash,
                  const std::string& userId, std::int64_t now)
{
    SessionStore sessions(connection);
    sessions.purgeExpired(now);
    sessions.create(tokenHash, userId, now, now + context.settings.auth.tokenLifetime.count());
}

asio::awaitable<Response> registerUser(ApiContext& context, Request& request)
{
    const Registration registration = context.validator.registration(json::parseObject(request.body));
    const std::string emailKey = AccountValidator::emailKey(registration.email);

    // Spares the slow hash for a taken address; the insert below still settles races.
    const bool taken = context.database.withConnection(
        [&](db::Connection& connection) { return UserStore(connection).findByEmailKey(emailKey).has_value(); });
    if (taken)
        throw HttpError(status::conflict, texts::emailTaken);

    const std::string passwordHash = co_await offload(
        context.blockingPool, [&] { return context.hasher.hash(registration.password); });

    const UserRecord user{random_text::hex(constants::userIdBytes), registration.fullName, registration.email,
                          registration.preferences, std::nullopt};
    const tokens::Issued token = tokens::issue();
    const std::int64_t now = unixNow();
    const bool created = context.database.transaction([&](db::Connection& connection) {
        if (!UserStore(connection).insert(user, emailKey, passwordHash, now))
            return false;
        startSession(connection, context, token.hash, user.id, now);
        return true;
    });
    if (!created)
        throw HttpError(status::conflict, texts::emailTaken);
    co_return sessionAnswer(status::created, token.token, user);
}

asio::awaitable<Response> login(ApiContext& context, Request& request)
{
    const Credentials credentials = context.validator.credentials(json::parseObject(request.body));
    const std::string& address = request.remoteAddress;
    const std::string emailKey = AccountValidator::emailKey(credentials.email);
    const std::int64_t started = unixNow();

    // Each attempt counts as a failure until the password proves right, so that guesses sent in
    // parallel cannot all slip under the limit.
    const auto blockedFor = context.database.transaction([&](db::Connection& connection) {
        LoginFailureStore failures(connection, context.settings.auth);
        auto wait = failures.blockedFor(address, started);
        if (!wait)
            failures.record(address, emailKey, started);
        return wait;
    });
    if (blockedFor)
        throw HttpError(status::too_many_requests, texts::tooManyLogins,
                        {{"Retry-After", std::to_string(blockedFor->count())}});

    const auto stored = context.database.withConnection([&](db::Connection& connection) {
        return UserStore(connection).findByEmailKey(emailKey);
    });
    const bool valid = co_await offload(context.blockingPool, [&] {
        if (!stored) {
            context.hasher.verifyAgainstDummy(credentials.password);
            return false;
        }
        return context.hasher.verify(stored->passwordHash, credentials.password);
    });
    if (!valid)
        throw HttpError(status::unauthorized, texts::invalidCredentials);

    const tokens::Issued token = tokens::issue();
    const std::int64_t now = unixNow();
    context.database.transaction([&](db::Connection& connection) {
        LoginFailureStore(connection, context.settings.auth).clear(address, emailKey);
        startSession(connection, context, token.hash, stored->user.id, now);
    });
    co_return sessionAnswer(status::ok, token.token, stored->user);
}

asio::awaitable<Response> me(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const auto user = context.database.withConnection(
        [&](db::Connection& connection) { return UserStore(connection).find(session.userId); });
    if (!user)
        throw HttpError::unauthorized(texts::invalidToken);
    co_return Response::json(status::ok, userJson(*user));
}

// Every avatar change rotates the session: the token used for it stops working, a new one is answered.
asio::awaitable<Response> changeAvatar(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const std::string avatar = context.validator.avatar(request.queryParam("avatar"));

    const tokens::Issued token = tokens::issue();
    const std::int64_t now = unixNow();
    const auto user = context.database.transaction([&](db::Connection& connection) -> std::optional<UserRecord> {
        // A concurrent rotation with the same token may have revoked it since it was checked.
        if (!SessionStore(connection).revoke(session.tokenHash, now))
            return std::nullopt;
        UserStore users(connection);
        users.setAvatar(session.userId, avatar);
        startSession(connection, context, token.hash, session.userId, now);
        return users.find(session.userId);
    });
    if (!user)
        throw HttpError::unauthorized(texts::invalidToken);
    co_return sessionAnswer(status::ok, token.token, *user);
}

} // namespace

void addAuthRoutes(Router& router, ApiContext& context)
{
    const Body json = Body::json(context.settings.http.bodyBytes);
    router.add(verb::post, "/register", json, Access::anyone,
               [&context](Request& request) { return registerUser(context, request); });
    router.add(verb::post, "/login", json, Access::anyone,
               [&context](Request& request) { return login(context, request); });
    router.add(verb::get, "/me", Body::none(), Access::signedIn,
               [&context](Request& request) { return me(context, request); });
    // Takes its avatar in the query; a body is tolerated, as it always was.
    router.add(verb::patch, "/me/avatar", json, Access::signedIn,
               [&context](Request& request) { return changeAvatar(context, request); });
}
