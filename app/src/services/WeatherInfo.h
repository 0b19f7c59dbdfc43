#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The current weather at one point, as the forecast service reports it: read-only in QML
// (`info.emoji`, `info.labelIn(french)`, `info.rainExpected`).
struct WeatherInfo
{
    Q_GADGET
    QML_VALUE_TYPE(weatherInfo)
    Q_PROPERTY(double temperature MEMBER temperature CONSTANT)
    Q_PROPERTY(int weatherCode MEMBER weatherCode CONSTANT)
    Q_PROPERTY(bool isDay MEMBER isDay CONSTANT)
    Q_PROPERTY(QString emoji READ emoji CONSTANT)
    Q_PROPERTY(bool rainExpected READ rainExpected CONSTANT)

public:
    double temperature = 0;
    int weatherCode = 0;
    bool isDay = true;

    // With its presentation selector where the code table gives one.
    QString emoji() const;
    // The code table's French label, or our English counterpart.
    Q_INVOKABLE QString label(bool french) const;
    // Any code above 50 (drizzle, rain, snow, showers, storms) may spoil a visit outdoors.
    bool rainExpected() const;

    // From the forecast answer's `current` object; none when it is missing or a value has the wrong type.
    static std::optional<WeatherInfo> fromForecastJson(const QJsonObject& answer);
};

Q_DECLARE_METATYPE(WeatherInfo)
