#pragma once

#include <functional>
#include <map>
#include <string>

// Named text parameters of a request, decoded: its query, or the {name} segments of the route it matched.
// Looked up by string_view without a copy.
using QueryParams = std::map<std::string, std::string, std::less<>>;
