#include "core/ApiError.h"

ApiError::ApiError(Kind kind, const QString& reason, std::optional<ApiResponse> response)
    : m_kind(kind), m_response(std::move(response)), m_what(reason.toStdString())
{
}
