/*
 * Resolves a session token to its user. require takes the token from an Authorization header with
 * a case-insensitive "Bearer " prefix, trims it and hands it to requireToken. requireToken looks
 * up the token's hash in the session store at the current time.
 */
#include "api/Authenticator.h"

#include "core/Clock.h"
#include "core/Texts.h"
#include "core/Tokens.h"
#include "core/Utf8.h"
#include "db/Database.h"
#include "db/SessionStore.h"
#include "core/Problem.h"
#include "http/Request.h"

#include <boost/beast/core/string.hpp>

namespace {

constexpr std::string_view bearerPrefix = "Bearer ";

} // namespace

SignedInUser Authenticator::require(const Request& request) const
{
    const auto header = request.header("Authorization");
    // A missing header, one shorter than the prefix or another scheme is notAuthenticated; "bearer
    // abc" passes.
    if (!header || header->size() < bearerPrefix.size()
        || !boost::beast::iequals(header->substr(0, bearerPrefix.size()), bearerPrefix))
        throw Problem(ProblemCode::notAuthenticated, texts::notAuthenticated);
    return requireToken(utf8::trimmed(header->substr(bearerPrefix.size())));
}

SignedInUser Authenticator::requireToken(std::string_view token) const
{
    if (token.empty())
        throw Problem(ProblemCode::notAuthenticated, texts::notAuthenticated);
    // Only the token's hash is looked up and returned with the user; no session for it at this
    // time means invalidToken.
    std::string tokenHash = tokens::hashOf(token);
    auto session = m_database.withConnection(
        [&](db::Connection& connection) { return SessionStore(connection).find(tokenHash, unixNow()); });
    if (!session)
        throw Problem(ProblemCode::invalidToken, texts::invalidToken);
    return {std::move(session->userId), std::move(tokenHash), session->expiresAt};
}
