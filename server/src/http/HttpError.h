#pragma once

#include "http/Response.h"

#include <stdexcept>

// Thrown anywhere below a handler to answer {"detail": what()} with this status.
class HttpError : public std::runtime_error
{
public:
    HttpError(boost::beast::http::status status, std::string_view detail, HeaderList headers = {});

    boost::beast::http::status status() const { return m_status; }
    const HeaderList& headers() const { return m_headers; }
    // The {"detail": ...} answer it stands for.
    Response response() const;

    static HttpError badRequest(std::string_view detail);
    static HttpError unprocessable(std::string_view detail);
    // 401 with the Bearer challenge.
    static HttpError unauthorized(std::string_view detail);

private:
    boost::beast::http::status m_status;
    HeaderList m_headers;
};
