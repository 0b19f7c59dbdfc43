#pragma once

#include <string_view>

// Whether an If-None-Match value ("*" or a list of entity tags) names `tag`. A weak tag names the
// same bytes as the strong one it wraps, which is all a cache that revalidates needs to know.
bool ifNoneMatchNames(std::string_view ifNoneMatch, std::string_view tag);
