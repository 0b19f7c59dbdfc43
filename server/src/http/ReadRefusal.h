#pragma once

#include "http/HttpError.h"

#include <boost/system/error_code.hpp>

#include <optional>

// The answer owed for a request that could not be read: 413, 431 or 400; nothing when the peer went
// away or was too slow, since no one is left to read an answer.
std::optional<HttpError> readRefusal(const boost::system::error_code& error);
