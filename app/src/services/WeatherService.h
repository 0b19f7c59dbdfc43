#pragma once

#include "core/WaitClock.h"
#include "services/WeatherInfo.h"

#include <QCoroTask>

#include <optional>

// The current weather at a point from the Open-Meteo forecast service (ServiceAddresses::weatherBaseUrl()),
// through an HTTP client of its own: no token, 8 s to connect and 8 s to receive.
class WeatherService
{
public:
    // None on any failure (no answer in time, error status, an answer that does not read); never throws.
    // The time limits run on `clock`.
    static QCoro::Task<std::optional<WeatherInfo>> fetchCurrent(double latitude, double longitude,
                                                                 WaitClock& clock = WaitClock::system());
};
