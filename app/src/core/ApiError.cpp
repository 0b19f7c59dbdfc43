/*
 * Holds the kind, the optional answer and the message of a failed request. code() and field() read
 * entries of the answer's JSON body. isUnreachable() classifies any caught exception.
 */
#include "core/ApiError.h"

#include <QJsonObject>

#include <utility>

// The message is copied into a std::string so that what() returns a pointer valid for the error's
// lifetime.
ApiError::ApiError(Kind kind, const QString& reason, std::optional<ApiResponse> response)
    : m_kind(kind), m_response(std::move(response)), m_what(reason.toStdString())
{
}

bool ApiError::isUnreachable(const std::exception_ptr& error)
{
    // A null pointer throws nothing and other exception types are swallowed; both give false, so
    // only the two connection kinds count as unreachable.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        return failure.kind() != Kind::Other;
    } catch (...) {
    }
    return false;
}

ApiError::Code ApiError::code() const
{
    static const std::pair<QLatin1String, Code> known[] = {
        {QLatin1String("invalid_credentials"), Code::InvalidCredentials},
        {QLatin1String("email_taken"), Code::EmailTaken},
        {QLatin1String("invalid_token"), Code::InvalidToken},
        {QLatin1String("not_found"), Code::NotFound},
        {QLatin1String("photo_limit"), Code::PhotoLimit},
        {QLatin1String("rate_limited"), Code::RateLimited},
        {QLatin1String("validation"), Code::Validation},
    };
    // No answer gives an undefined body and an empty object, so None; "photo_limit" gives
    // PhotoLimit, and an unlisted string gives Other.
    const QJsonValue code = body().toObject().value(QLatin1String("code"));
    if (!code.isString())
        return Code::None;
    for (const auto& [name, value] : known) {
        if (code.toString() == name)
            return value;
    }
    return Code::Other;
}

QString ApiError::field() const
{
    // Empty when the answer has no string `field`.
    return body().toObject().value(QLatin1String("field")).toString();
}
