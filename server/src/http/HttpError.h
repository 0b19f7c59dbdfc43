#pragma once

#include "core/LocalizedText.h"
#include "http/Response.h"

#include <stdexcept>

// Thrown anywhere below a handler to answer {"detail": ...} with this status, in the language of the
// request it answers. what() holds the English text, for the server's own messages.
class HttpError : public std::runtime_error
{
public:
    HttpError(boost::beast::http::status status, LocalizedText detail, HeaderList headers = {});

    boost::beast::http::status status() const { return m_status; }
    const HeaderList& headers() const { return m_headers; }
    // The {"detail": ...} answer it stands for.
    Response response(Language language) const;

    static HttpError badRequest(LocalizedText detail);
    static HttpError unprocessable(LocalizedText detail);
    // 401 with the Bearer challenge.
    static HttpError unauthorized(LocalizedText detail);

private:
    boost::beast::http::status m_status;
    HeaderList m_headers;
    LocalizedText m_detail;
};
