/*
 * Gives each ProblemCode its stable word and builds Problems. The constructor keeps the code, both
 * texts and the field, with the English text as what(). The static helpers add the validation code
 * with a field-naming text, or attach a wait time.
 */
#include "core/Problem.h"

#include "core/Texts.h"

std::string_view codeName(ProblemCode code)
{
    switch (code) {
    case ProblemCode::validation:
        return "validation";
    case ProblemCode::malformedRequest:
        return "malformed_request";
    case ProblemCode::unknownType:
        return "unknown_type";
    case ProblemCode::notAuthenticated:
        return "not_authenticated";
    case ProblemCode::invalidToken:
        return "invalid_token";
    case ProblemCode::invalidCredentials:
        return "invalid_credentials";
    case ProblemCode::emailTaken:
        return "email_taken";
    case ProblemCode::photoLimit:
        return "photo_limit";
    case ProblemCode::notFound:
        return "not_found";
    case ProblemCode::methodNotAllowed:
        return "method_not_allowed";
    case ProblemCode::rangeNotSatisfiable:
        return "range_not_satisfiable";
    case ProblemCode::bodyTooLarge:
        return "body_too_large";
    case ProblemCode::headerTooLarge:
        return "header_too_large";
    case ProblemCode::unsupportedMediaType:
        return "unsupported_media_type";
    case ProblemCode::rateLimited:
        return "rate_limited";
    case ProblemCode::busy:
        return "busy";
    case ProblemCode::unavailable:
        return "unavailable";
    case ProblemCode::internal:
        return "internal";
    }
    // Reached only by a value outside the listed enumerators, which then reads as "internal".
    return "internal";
}

// The base is built first, so what() copies the English text before m_text takes the text itself
// by move.
Problem::Problem(ProblemCode code, LocalizedText text, std::string field)
    : std::runtime_error(text.in(Language::english))
    , m_code(code)
    , m_text(std::move(text))
    , m_field(std::move(field))
{
}

Problem Problem::invalidField(std::string_view field, const LocalizedText& problem)
{
    // texts::fieldError folds the field name into the message, and the name is also kept apart as
    // field().
    return Problem(ProblemCode::validation, texts::fieldError(field, problem), std::string(field));
}

Problem Problem::invalidQueryParam(std::string_view name, const LocalizedText& problem)
{
    return Problem(ProblemCode::validation, texts::queryParamError(name, problem), std::string(name));
}

Problem Problem::retryLater(ProblemCode code, LocalizedText text, std::chrono::seconds retryAfter)
{
    Problem problem(code, std::move(text));
    // m_retryAfter has no constructor parameter, so it is set on the built problem. The other
    // factories leave it empty.
    problem.m_retryAfter = retryAfter;
    return problem;
}
