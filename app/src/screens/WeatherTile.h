#pragma once

#include "core/AppStrings.h"
#include "services/WeatherInfo.h"

#include <QString>

#include <optional>

// What the place page's weather tile shows: a cloud while the reading is on its way, then a thermometer
// with "{emoji} {t}°C" over the condition, or the "unavailable" texts when no reading came.
struct WeatherTile
{
    QString iconName;
    QString value;
    QString label;

    static WeatherTile loading(const AppStrings& strings);
    static WeatherTile of(const std::optional<WeatherInfo>& weather, const AppStrings& strings);

    bool operator==(const WeatherTile&) const = default;
};
