/*
 * Fetches the current weather at a point. It builds a forecast URL asking for temperature, weather
 * code and day flag, and sends it through one lazily created OutsideServiceClient. The JSON object
 * that comes back goes to WeatherInfo::fromForecastJson.
 */
#include "services/WeatherService.h"

#include "core/AppConstants.h"
#include "core/DecimalText.h"
#include "core/ServiceAddresses.h"
#include "services/OutsideServiceClient.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

OutsideServiceClient& forecastClient()
{
    // Created on first use and parented to the application object, so one client with its weather
    // time limit serves every request and goes away with the application.
    static OutsideServiceClient* const client =
        new OutsideServiceClient(AppConstants::weatherTimeout, QCoreApplication::instance());
    return *client;
}

QUrl forecastUrl(double latitude, double longitude)
{
    QUrl url(ServiceAddresses::weatherBaseUrl() + QStringLiteral("/v1/forecast"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), DecimalText::shortest(latitude));
    query.addQueryItem(QStringLiteral("longitude"), DecimalText::shortest(longitude));
    // The `current` list must name the three fields fromForecastJson requires; leaving one out
    // would make every answer read as none.
    query.addQueryItem(QStringLiteral("current"), QStringLiteral("temperature_2m,weather_code,is_day"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("Africa/Douala"));
    url.setQuery(query);
    return url;
}

}   // namespace

QCoro::Task<std::optional<WeatherInfo>> WeatherService::fetchCurrent(double latitude, double longitude, WaitClock& clock)
{
    const std::optional<QJsonDocument> answer = co_await forecastClient().getJson(forecastUrl(latitude, longitude), clock);
    // A JSON array, or any other answer that is not an object, is treated like no answer at all.
    if (!answer || !answer->isObject())
        co_return std::nullopt;
    co_return WeatherInfo::fromForecastJson(answer->object());
}
