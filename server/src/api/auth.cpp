/*
 * Serves registration, sign-in, the current user, sign-out and avatar change. Password hashing
 * goes through one HashingQueue shared by register and login; an empty result from it is answered
 * as busy with a retry time. Per-address limits live in the database and are locked inside
 * transactions, so parallel requests from one address count in turn. Each successful registration,
 * sign-in or avatar change starts a session keyed by the new token's hash and answers the token
 * itself with the user; sign-out and avatar change revoke the old session, record token_revoked
 * and wake the event relay after the commit.
 */
#include "api/auth.h"

#include "api/ApiContext.h"
#include "api/UserJson.h"
#include "core/Clock.h"
#include "core/EmailKey.h"
#include "core/HashingQueue.h"
#include "core/Json.h"
#include "core/Random.h"
#include "core/Texts.h"
#include "core/Tokens.h"
#include "db/Database.h"
#include "db/SessionStore.h"
#include "db/SlidingWindowLimiter.h"
#include "db/UserStore.h"
#include "core/Problem.h"
#include "http/Router.h"
#include "api/LiveEvents.h"
#include "ws/EventRelay.h"

#include <memory>

namespace asio = boost::asio;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// Every new or rotated session is answered this way; no-store keeps the token out of HTTP caches
// on the way.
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
    // Expired sessions are purged each time one starts; the new one lasts tokenLifetime seconds,
    // so with 3600 a session started at 1000 ends at 4600.
    sessions.purgeExpired(now);
    sessions.create(tokenHash, userId, now, now + context.settings.auth.tokenLifetime.count());
}

db::SlidingWindowLimiter registrationLimiter(db::Connection& connection, const AuthPolicy& policy)
{
    return {connection, db::LimitedAction::registration, {policy.maxRegistrations, policy.registrationWindow}};
}

// Failed sign-ins are counted per address, at most maxFailedLogins within failedLoginWindow; each
// entry also carries the e-mail key it was aimed at.
db::SlidingWindowLimiter failedSignInLimiter(db::Connection& connection, const AuthPolicy& policy)
{
    return {connection, db::LimitedAction::failedSignIn, {policy.maxFailedLogins, policy.failedLoginWindow}};
}

// The wait the limiter reported becomes the retry time of the rate-limit problem.
Problem tooManyRequests(TextPair detail, std::chrono::seconds retryAfter)
{
    return Problem::retryLater(ProblemCode::rateLimited, detail, retryAfter);
}

// Told to a client when the hashing queue has no room, with the configured retry time.
Problem hashingBusy(const ApiContext& context)
{
    return Problem::retryLater(ProblemCode::busy, texts::hashingBusy, context.settings.hashing.busyRetryAfter);
}

asio::awaitable<Response> registerUser(ApiContext& context, HashingQueue& hashing, Request& request)
{
    const Registration registration = context.validator.registration(json::parseObject(request.body));
    const std::string& address = request.remoteAddress;
    const std::string emailKey = EmailKey::of(registration.email);
    // A flood is turned away before it costs database work.
    if (!hashing.hasRoom(HashingQueue::Kind::registration))
        throw hashingBusy(context);

    // Spares the slow hash for a blocked address or a taken e-mail; the transaction below decides.
    context.database.withConnection([&](db::Connection& connection) {
        // These checks run outside a transaction and only spare the hash; both are repeated under
        // the lock below, since another request may pass them in the meantime.
        if (auto wait = registrationLimiter(connection, context.settings.auth).blockedFor(address, unixNow()))
            throw tooManyRequests(texts::tooManyRegistrations, *wait);
        if (UserStore(connection).findByEmailKey(emailKey))
            throw Problem(ProblemCode::emailTaken, texts::emailTaken, "email");
    });

    // The hash runs on the queue's workers; an empty result means the queue took no work, which is
    // answered as busy.
    const auto passwordHash = co_await hashing.run(HashingQueue::Kind::registration,
                                                   [&] { return context.hasher.hash(registration.password); });
    if (!passwordHash)
        throw hashingBusy(context);

    const UserRecord user{random_text::hex(constants::userIdBytes), registration.fullName, registration.email,
                          registration.preferences, std::nullopt};
    // Issued before the transaction, so the stored hash and the answered token are the same pair.
    const tokens::Issued token = tokens::issue();
    const std::int64_t now = unixNow();
    context.database.transaction([&](db::Connection& connection) {
        auto registrations = registrationLimiter(connection, context.settings.auth);
        // The address lock makes parallel registrations from one address check and record one
        // after another.
        registrations.lock(address);
        if (auto wait = registrations.blockedFor(address, now))
            throw tooManyRequests(texts::tooManyRegistrations, *wait);
        // A false insert means the e-mail key was taken since the check above.
        if (!UserStore(connection).insert(user, emailKey, *passwordHash, now))
            throw Problem(ProblemCode::emailTaken, texts::emailTaken, "email");
        registrations.record(address, now);
        // The user and the session are written in one transaction, so neither exists without the
        // other.
        startSession(connection, context, token.hash, user.id, now);
    });
    co_return sessionAnswer(status::created, token.token, user);
}

asio::awaitable<Response> login(ApiContext& context, HashingQueue& hashing, Request& request)
{
    const Credentials credentials = context.validator.credentials(json::parseObject(request.body));
    const std::string& address = request.remoteAddress;
    const std::string emailKey = EmailKey::of(credentials.email);
    const std::int64_t started = unixNow();

    // Each attempt counts as a failure until the password proves right, so that guesses sent in
    // parallel cannot all slip under the limit; the lock makes them count one after another.
    context.database.transaction([&](db::Connection& connection) {
        auto failures = failedSignInLimiter(connection, context.settings.auth);
        failures.lock(address);
        if (auto wait = failures.blockedFor(address, started))
            throw tooManyRequests(texts::tooManyLogins, *wait);
        // The failure is tied to the e-mail key so that a later success can forget just those
        // failures.
        failures.record(address, started, emailKey);
    });

    const auto stored = context.database.withConnection([&](db::Connection& connection) {
        // Looks the account up by the normalised key and by EmailKey::legacy of the same address.
        return UserStore(connection).findForSignIn(emailKey, EmailKey::legacy(credentials.email));
    });
    const auto valid = co_await hashing.run(HashingQueue::Kind::signIn, [&] {
        if (!stored) {
            // An unknown address still pays for one verification, so the time taken does not show
            // whether the account exists.
            context.hasher.verifyAgainstDummy(credentials.password);
            return false;
        }
        return context.hasher.verify(stored->passwordHash, credentials.password);
    });
    // The outer optional is empty when the queue was full; the inner false covers both a wrong
    // password and an unknown address, answered alike.
    if (!valid)
        throw hashingBusy(context);
    if (!*valid)
        throw Problem(ProblemCode::invalidCredentials, texts::invalidCredentials);

    const tokens::Issued token = tokens::issue();
    const std::int64_t now = unixNow();
    context.database.transaction([&](db::Connection& connection) {
        // Only the failures against this account: signing into one's own account from an address must not
        // wipe the count of guesses made from it against others.
        failedSignInLimiter(connection, context.settings.auth).forget(address, emailKey);
        // stored holds a value here, since an empty one gave false above.
        startSession(connection, context, token.hash, stored->user.id, now);
    });
    co_return sessionAnswer(status::ok, token.token, stored->user);
}

asio::awaitable<Response> me(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const auto user = context.database.withConnection(
        [&](db::Connection& connection) { return UserStore(connection).find(session.userId); });
    // A user deleted while the token was still valid is answered as an invalid token.
    if (!user)
        throw Problem(ProblemCode::invalidToken, texts::invalidToken);
    co_return Response::json(status::ok, userJson(*user));
}

// Ends the session on the server: the token stops working wherever it was copied, and the sockets it
// opened close with 4001. Other sessions of the user stay.
asio::awaitable<Response> logout(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    context.database.transaction([&](db::Connection& connection) {
        // revoke is false when the session is already gone, and then no event is recorded.
        if (SessionStore(connection).revoke(session.tokenHash, unixNow()))
            live_events::tokenRevoked(connection, session.tokenHash);
    });
    // Woken after the transaction has returned, so the event is committed by then.
    context.events.wake();
    co_return Response::json(status::ok, boost::json::object{{"status", "signed_out"}});
}

// Every avatar change rotates the session: the token used for it stops working, a new one is answered.
asio::awaitable<Response> changeAvatar(ApiContext& context, Request& request)
{
    const SignedInUser& session = request.user();
    const std::string avatar = context.validator.avatar(request.queryParam("avatar"));

    const tokens::Issued token = tokens::issue();
    const std::int64_t now = unixNow();
    // Revocation, event, avatar, new session and the re-read of the user share one transaction.
    const auto user = context.database.transaction([&](db::Connection& connection) -> std::optional<UserRecord> {
        // A concurrent rotation with the same token may have revoked it since it was checked.
        if (!SessionStore(connection).revoke(session.tokenHash, now))
            return std::nullopt;
        live_events::tokenRevoked(connection, session.tokenHash);
        UserStore users(connection);
        users.setAvatar(session.userId, avatar);
        startSession(connection, context, token.hash, session.userId, now);
        // Re-read so the answer carries the user as stored, new avatar included.
        return users.find(session.userId);
    });
    if (!user)
        throw Problem(ProblemCode::invalidToken, texts::invalidToken);
    context.events.wake();
    co_return sessionAnswer(status::ok, token.token, *user);
}

std::size_t hashingWorkers(const ApiContext& context)
{
    const int workers = context.settings.hashing.workers;
    // A configured count of zero or less means one worker per blocking thread: 0 with 8 threads
    // gives 8.
    return workers > 0 ? static_cast<std::size_t>(workers) : context.blockingThreads;
}

} // namespace

void addAuthRoutes(Router& router, ApiContext& context)
{
    // One queue serves both register and login, so they share its room; each handler holds a
    // shared pointer to it.
    const auto hashing =
        std::make_shared<HashingQueue>(context.blockingPool, hashingWorkers(context), context.settings.hashing);
    const Body json = Body::json(context.settings.http.bodyBytes);
    router.add(verb::post, "/register", json, Access::anyone,
               [&context, hashing](Request& request) { return registerUser(context, *hashing, request); });
    router.add(verb::post, "/login", json, Access::anyone,
               [&context, hashing](Request& request) { return login(context, *hashing, request); });
    router.add(verb::post, "/logout", Body::none(), Access::signedIn,
               [&context](Request& request) { return logout(context, request); });
    router.add(verb::get, "/me", Body::none(), Access::signedIn,
               [&context](Request& request) { return me(context, request); });
    // Takes its avatar in the query; a body is tolerated, as it always was.
    router.add(verb::patch, "/me/avatar", json, Access::signedIn,
               [&context](Request& request) { return changeAvatar(context, request); });
}
