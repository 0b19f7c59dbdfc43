/*
 * Turns a Problem into the answer a client gets. statusOf maps each code to its HTTP status.
 * answerTo builds the JSON body, then adds headers in a fixed order: first an HttpError's own
 * headers, then Retry-After, the Bearer challenge and Vary.
 */
#include "http/ProblemAnswer.h"

#include "http/HttpError.h"

#include <boost/json/object.hpp>

using boost::beast::http::status;

status statusOf(ProblemCode code)
{
    switch (code) {
    case ProblemCode::validation:
        return status::unprocessable_entity;
    case ProblemCode::malformedRequest:
    case ProblemCode::unknownType:
        return status::bad_request;
    case ProblemCode::notAuthenticated:
    case ProblemCode::invalidToken:
    case ProblemCode::invalidCredentials:
        return status::unauthorized;
    case ProblemCode::emailTaken:
    case ProblemCode::photoLimit:
        return status::conflict;
    case ProblemCode::notFound:
        return status::not_found;
    case ProblemCode::methodNotAllowed:
        return status::method_not_allowed;
    case ProblemCode::rangeNotSatisfiable:
        return status::range_not_satisfiable;
    case ProblemCode::bodyTooLarge:
        return status::payload_too_large;
    case ProblemCode::headerTooLarge:
        return status::request_header_fields_too_large;
    case ProblemCode::unsupportedMediaType:
        return status::unsupported_media_type;
    case ProblemCode::rateLimited:
        return status::too_many_requests;
    case ProblemCode::busy:
    case ProblemCode::unavailable:
        return status::service_unavailable;
    case ProblemCode::internal:
        return status::internal_server_error;
    }
    // Reached only for a value outside the enumerators, since every case returns; such a value is
    // answered as a 500.
    return status::internal_server_error;
}

Response answerTo(const Problem& problem, Language language)
{
    // detail is the problem's text in the request's language; code is the name codeName gives its
    // code.
    boost::json::object body{{"detail", problem.text().in(language)}, {"code", codeName(problem.code())}};
    if (!problem.field().empty())
        body["field"] = problem.field();
    Response response = Response::json(statusOf(problem.code()), body);
    // Assigning replaces the whole list, so this must come before the emplace_back calls below, or
    // it would erase Retry-After, the challenge and Vary.
    if (const auto* httpError = dynamic_cast<const HttpError*>(&problem))
        response.headers = httpError->headers();
    if (problem.retryAfter())
        response.headers.emplace_back("Retry-After", std::to_string(problem.retryAfter()->count()));
    // Only these two codes get the challenge: invalidCredentials is also a 401 but is sent without
    // it.
    if (problem.code() == ProblemCode::notAuthenticated || problem.code() == ProblemCode::invalidToken)
        response.headers.emplace_back("WWW-Authenticate", "Bearer");
    // Added to every answer, because detail changes with the language.
    response.headers.emplace_back("Vary", "Accept-Language");
    return response;
}
