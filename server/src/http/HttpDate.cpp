/*
 * Writes and reads the fixed 29-character IMF-fixdate form in UTC. format fills the fields from
 * gmtime_r. parse checks every separator at its fixed offset, reads the numbers by position, and
 * builds the time with std::chrono calendar types.
 */
#include "http/HttpDate.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::array<std::string_view, 7> weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::size_t fixdateLength = 29;

// Accepts only ASCII digits. The callers pass two or four characters, so the value stays well
// within int.
std::optional<int> digits(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

namespace http_date {

std::string format(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r is the POSIX re-entrant form, so concurrent calls do not share a result buffer.
    gmtime_r(&seconds, &utc);
    char text[64];   // room for any int the compiler cannot rule out
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", weekdays[static_cast<std::size_t>(utc.tm_wday)].data(),
                  utc.tm_mday, months[static_cast<std::size_t>(utc.tm_mon)].data(), utc.tm_year + 1900, utc.tm_hour,
                  utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<std::chrono::sys_seconds> parse(std::string_view text)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (text.size() != fixdateLength || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' '
        || text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    std::size_t month = 0;
    // month ends as an index from 0 to 11, or 12 when no name matches; matching is case-sensitive.
    while (month < months.size() && months[month] != text.substr(8, 3))
        ++month;
    const auto day = digits(text.substr(5, 2));
    const auto year = digits(text.substr(12, 4));
    const auto hour = digits(text.substr(17, 2));
    const auto minute = digits(text.substr(20, 2));
    const auto second = digits(text.substr(23, 2));
    // A second of 60 is let through and simply carries into the next minute through the addition
    // below.
    if (month == months.size() || !day || !year || !hour || !minute || !second || *hour > 23 || *minute > 59
        || *second > 60)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(month + 1)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Rejects calendar dates that do not exist, such as 31 Feb.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute)
         + std::chrono::seconds(*second);
}

} // namespace http_date
