/*
 * Builds the weather tile's three texts: a cloud with loading texts, the unavailable texts under a
 * thermometer when there is no reading, or the emoji and rounded temperature over the condition
 * label in the app's language.
 */
#include "screens/WeatherTile.h"

#include <cmath>

WeatherTile WeatherTile::loading(const AppStrings& strings)
{
    return {QStringLiteral("cloud"), strings.placeWeatherLoading(), strings.placeWeather()};
}

WeatherTile WeatherTile::of(const std::optional<WeatherInfo>& weather, const AppStrings& strings)
{
    const QString thermometer = QStringLiteral("thermostat");
    if (!weather)
        return {thermometer, strings.placeWeatherNone(), strings.placeWeatherUnavailable()};
    // std::lround rounds halves away from zero: 24.5 reads 25, -0.5 reads -1.
    const long degrees = std::lround(weather->temperature);
    return {thermometer, QStringLiteral("%1 %2°C").arg(weather->emoji()).arg(degrees),
            weather->label(strings.isFr())};
}
