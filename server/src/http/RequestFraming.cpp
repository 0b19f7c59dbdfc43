#include "http/RequestFraming.h"

#include "core/Texts.h"

namespace http = boost::beast::http;

std::optional<Problem> framingRefusal(const http::request<http::empty_body>& head, bool chunked)
{
    const bool hasTransferEncoding = head.find(http::field::transfer_encoding) != head.end();
    if (hasTransferEncoding && head.version() < 11)
        return Problem(ProblemCode::malformedRequest, texts::transferEncodingInHttp10);
    // The parser calls a request chunked only when chunked is the last coding and named once.
    if (hasTransferEncoding && !chunked)
        return Problem(ProblemCode::malformedRequest, texts::transferEncodingNotChunked);
    const std::size_t hosts = head.count(http::field::host);
    if (hosts > 1)
        return Problem(ProblemCode::malformedRequest, texts::duplicateHost);
    // HTTP/1.0 predates Host: its clients may leave it out.
    if (hosts == 0 && head.version() >= 11)
        return Problem(ProblemCode::malformedRequest, texts::hostRequired);
    return std::nullopt;
}
