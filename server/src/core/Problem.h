#pragma once

#include "core/LocalizedText.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// What went wrong, as programs decide on it. Each code has one stable word, listed with its HTTP status
// in README; http/ answers a problem with that status, the socket layer with an `error` frame.
enum class ProblemCode {
    validation,
    malformedRequest,
    unknownType,
    notAuthenticated,
    invalidToken,
    invalidCredentials,
    emailTaken,
    photoLimit,
    notFound,
    methodNotAllowed,
    rangeNotSatisfiable,
    bodyTooLarge,
    headerTooLarge,
    unsupportedMediaType,
    rateLimited,
    busy,
    unavailable,
    internal,
};

// "validation", "malformed_request", ...
std::string_view codeName(ProblemCode code);

// Raised anywhere below a handler: a code, the text for people in both languages, and the one input
// field at fault when there is one (one answer names one problem). what() holds the English text, for
// the server's own messages.
class Problem : public std::runtime_error
{
public:
    Problem(ProblemCode code, LocalizedText text, std::string field = {});

    // A field or query parameter that is not as it must be: "Field 'email' must not be blank".
    static Problem invalidField(std::string_view field, const LocalizedText& problem);
    static Problem invalidQueryParam(std::string_view name, const LocalizedText& problem);
    // Refusals that come back later: rate_limited and busy tell how long to wait.
    static Problem retryLater(ProblemCode code, LocalizedText text, std::chrono::seconds retryAfter);

    ProblemCode code() const { return m_code; }
    const LocalizedText& text() const { return m_text; }
    const std::string& field() const { return m_field; }
    const std::optional<std::chrono::seconds>& retryAfter() const { return m_retryAfter; }

private:
    ProblemCode m_code;
    LocalizedText m_text;
    std::string m_field;
    std::optional<std::chrono::seconds> m_retryAfter;
};
