#pragma once

#include "core/Problem.h"
#include "http/Response.h"

// A problem whose answer needs headers of its own, which only the HTTP layer knows of: Allow on a 405,
// Content-Range on a 416.
class HttpError : public Problem
{
public:
    HttpError(ProblemCode code, LocalizedText text, HeaderList headers)
        : Problem(code, std::move(text)), m_headers(std::move(headers)) {}

    const HeaderList& headers() const { return m_headers; }

private:
    HeaderList m_headers;
};
