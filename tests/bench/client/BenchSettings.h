#pragma once

// The client bench's fixed numbers, in one place.
namespace bench {

inline constexpr int processStartMs = 10000;
inline constexpr int processStopMs = 10000;
inline constexpr int screenTimeoutMs = 60000;    // a screen that is not shown by then is a failure
inline constexpr int settleMs = 2000;            // after a screen is shown, before memory is read again
inline constexpr int startupRuns = 5;            // launches measured to the first screen; the median is shown
inline constexpr int cachedPlaces = 10000;
inline constexpr int searchRuns = 20;            // per query; the median is shown

} // namespace bench
