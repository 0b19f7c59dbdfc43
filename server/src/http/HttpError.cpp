#include "http/HttpError.h"

HttpError::HttpError(boost::beast::http::status status, std::string_view detail, HeaderList headers)
    : std::runtime_error(std::string(detail))
    , m_status(status)
    , m_headers(std::move(headers))
{
}

Response HttpError::response() const
{
    return Response::error(m_status, what(), m_headers);
}

HttpError HttpError::badRequest(std::string_view detail)
{
    return HttpError(boost::beast::http::status::bad_request, detail);
}

HttpError HttpError::unprocessable(std::string_view detail)
{
    return HttpError(boost::beast::http::status::unprocessable_entity, detail);
}

HttpError HttpError::unauthorized(std::string_view detail)
{
    return HttpError(boost::beast::http::status::unauthorized, detail, {{"WWW-Authenticate", "Bearer"}});
}
