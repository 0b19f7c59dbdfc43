/*
 * Builds HTTP errors that carry a status, a localized detail and extra headers, and turns one into
 * a Response in the language the request asks for.
 */
#include "http/HttpError.h"

// The exception's what() text is always the English detail, while response picks the language per
// request.
HttpError::HttpError(boost::beast::http::status status, LocalizedText detail, HeaderList headers)
    : std::runtime_error(detail.in(Language::english))
    , m_status(status)
    , m_headers(std::move(headers))
    , m_detail(std::move(detail))
{
}

Response HttpError::response(Language language) const
{
    return Response::error(m_status, m_detail.in(language), m_headers);
}

HttpError HttpError::badRequest(LocalizedText detail)
{
    return HttpError(boost::beast::http::status::bad_request, std::move(detail));
}

HttpError HttpError::unprocessable(LocalizedText detail)
{
    return HttpError(boost::beast::http::status::unprocessable_entity, std::move(detail));
}

HttpError HttpError::unauthorized(LocalizedText detail)
{
    // A 401 always carries WWW-Authenticate: Bearer.
    return HttpError(boost::beast::http::status::unauthorized, std::move(detail), {{"WWW-Authenticate", "Bearer"}});
}
