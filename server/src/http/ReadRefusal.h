#pragma once

#include "core/Problem.h"

#include <boost/system/error_code.hpp>

#include <optional>

// The answer owed for a request that could not be read: 413, 431 or 400 (the read buffer is only
// outgrown past the header, by a chunk header or trailer that never ends); nothing when the peer went
// away or was too slow, since no one is left to read an answer.
std::optional<Problem> readRefusal(const boost::system::error_code& error);
