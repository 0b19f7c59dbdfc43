#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Dates in HTTP headers, in the IMF-fixdate form: "Sun, 06 Nov 1994 08:49:37 GMT".
namespace http_date {

std::string format(std::chrono::system_clock::time_point time);

// Nothing for anything but an IMF-fixdate (the obsolete forms are ignored, as a condition may be).
std::optional<std::chrono::sys_seconds> parse(std::string_view text);

} // namespace http_date
