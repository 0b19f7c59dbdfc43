/*
 * Reads the current weather from a forecast answer and presents it. rowFor maps a numeric weather
 * code onto one of a fixed set of rows, each holding a day emoji, an optional night emoji and the
 * AppStrings getter of its label. emoji() and label() both go through that mapping, while
 * rainExpected() only compares the code with a threshold.
 */
#include "services/WeatherInfo.h"

#include "core/AppStrings.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One row of the weather code table; a null `nightEmoji` means the same emoji by night.
struct CodeRow
{
    const char* emoji;
    const char* nightEmoji;
    QString (AppStrings::*label)() const;
};

const CodeRow clearSky{"\u2600\uFE0F", "\U0001F319", &AppStrings::weatherClearSky};
const CodeRow partlyCloudy{"\u26C5", nullptr, &AppStrings::weatherPartlyCloudy};
const CodeRow overcast{"\u2601\uFE0F", nullptr, &AppStrings::weatherOvercast};
const CodeRow mist{"\U0001F32B\uFE0F", nullptr, &AppStrings::weatherMist};
const CodeRow drizzle{"\U0001F327\uFE0F", nullptr, &AppStrings::weatherDrizzle};
const CodeRow heavyDrizzle{"\U0001F327\uFE0F", nullptr, &AppStrings::weatherVariable};
const CodeRow rain{"\U0001F327\uFE0F", nullptr, &AppStrings::weatherRain};
const CodeRow showers{"\U0001F326\uFE0F", nullptr, &AppStrings::weatherShowers};
const CodeRow variable{"\U0001F321\uFE0F", nullptr, &AppStrings::weatherVariable};
const CodeRow storm{"\u26C8\uFE0F", nullptr, &AppStrings::weatherStorm};

// Codes are matched in ascending bands: negative codes land on partly cloudy, any code below 95
// outside the listed bands (such as 4 or 70) gives the variable row, and 95 and above give storm.
const CodeRow& rowFor(int code)
{
    if (code == 0)
        return clearSky;
    if (code < 0 || code == 1 || code == 2)
        return partlyCloudy;
    if (code == 3)
        return overcast;
    if (code == 45 || code == 48)
        return mist;
    if (code >= 51 && code <= 57)
        return drizzle;
    if (code >= 58 && code <= 60)
        return heavyDrizzle;
    if (code >= 61 && code <= 67)
        return rain;
    if (code >= 80 && code <= 82)
        return showers;
    return code < 95 ? variable : storm;
}

constexpr int firstRainCode = 51;

// The integer part of a JSON number, kept inside int's range.
std::optional<int> integerPart(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Truncation drops the fraction (2.9 gives 2, -2.9 gives -2), and clamping before the cast
    // keeps a huge number from overflowing int: 1e12 becomes the largest int.
    const double whole = std::trunc(value.toDouble());
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::clamp(whole, lowest, highest));
}

}   // namespace

QString WeatherInfo::emoji() const
{
    const CodeRow& row = rowFor(weatherCode);
    // The night emoji is used only at night and only by rows that define one; every other row
    // shows its day emoji at any hour.
    return QString::fromUtf8(!isDay && row.nightEmoji ? row.nightEmoji : row.emoji);
}

QString WeatherInfo::label(bool french) const
{
    // Builds an AppStrings for this call alone from a "fr" or "en" language code and reads the
    // row's label from it.
    const AppStrings strings(french ? QStringLiteral("fr") : QStringLiteral("en"));
    return (strings.*rowFor(weatherCode).label)();
}

bool WeatherInfo::rainExpected() const
{
    return weatherCode >= firstRainCode;
}

std::optional<WeatherInfo> WeatherInfo::fromForecastJson(const QJsonObject& answer)
{
    const QJsonValue current = answer.value(QLatin1String("current"));
    if (!current.isObject())
        return std::nullopt;
    const QJsonObject values = current.toObject();
    const QJsonValue temperature = values.value(QLatin1String("temperature_2m"));
    const std::optional<int> code = integerPart(values.value(QLatin1String("weather_code")));
    const std::optional<int> day = integerPart(values.value(QLatin1String("is_day")));
    // All three values are required; is_day must be a number, and any value other than 1 after
    // truncation reads as night.
    if (!temperature.isDouble() || !code || !day)
        return std::nullopt;
    return WeatherInfo{temperature.toDouble(), *code, *day == 1};
}
