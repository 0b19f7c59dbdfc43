#pragma once

#include "core/Language.h"
#include "core/Problem.h"
#include "http/Response.h"

#include <boost/beast/http/status.hpp>

// The table from a problem's code to its HTTP status.
boost::beast::http::status statusOf(ProblemCode code);

// {"detail": ..., "code": ..., "field": ...} (field only when one is at fault) with the code's status,
// Retry-After when the problem says when to come back, the Bearer challenge on a 401, and the headers of
// an HttpError; marked as depending on the request's Accept-Language.
Response answerTo(const Problem& problem, Language language);
