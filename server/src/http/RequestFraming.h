#pragma once

#include "core/Problem.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include <optional>

// The 400 owed to a request whose headers leave its end or its host in doubt: a Transfer-Encoding
// that does not end in chunked (or any in HTTP/1.0), or a Host missing from HTTP/1.1 or sent twice.
// A peer in front of this server could read such a request's length otherwise and slip a second
// request past it, so the connection closes after the answer. Conflicting or repeated lengths are
// already refused by the parser. `chunked` is the parser's verdict on the codings.
std::optional<Problem> framingRefusal(
    const boost::beast::http::request<boost::beast::http::empty_body>& head, bool chunked);
