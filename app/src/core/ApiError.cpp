#include "core/ApiError.h"

ApiError::ApiError(Kind kind, const QString& reason, std::optional<ApiResponse> response)
    : m_kind(kind), m_response(std::move(response)), m_what(reason.toStdString())
{
}

bool ApiError::isUnreachable(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        return failure.kind() != Kind::Other;
    } catch (...) {
    }
    return false;
}
