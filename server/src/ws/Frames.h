#pragma once

#include "core/Language.h"
#include "core/Problem.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>

// Frames are JSON objects with a text `type` (docs/ARCHITECTURE.md lists them). The ones that tell of
// changes are written by the writers as events (EventRelay turns them into frames); this is the answer
// a socket gets to a frame it sent that could not be taken.
namespace frames {

// {"type":"error","code":...,"detail":...,"ref":...}: `ref` is the one the client frame carried.
std::string error(const Problem& problem, Language language, const std::optional<boost::json::value>& ref = {});

} // namespace frames
