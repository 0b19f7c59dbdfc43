/*
 * Rebuilds one warning sentence whenever the stops or the language change. update() gathers the
 * names of the stops whose weather is a WeatherInfo expecting rain and passes them to
 * AppStrings::rainWarning.
 */
#include "screens/RainWarningBannerState.h"

#include "core/AppStrings.h"
#include "services/WeatherInfo.h"

#include <QStringList>
#include <QVariantMap>

RainWarningBannerState::RainWarningBannerState(QObject* parent) : QObject(parent)
{
}

void RainWarningBannerState::setLanguageCode(const QString& code)
{
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    Q_EMIT languageCodeChanged();
    update();
}

void RainWarningBannerState::setStops(const QVariantList& stops)
{
    // The stops are replaced and announced even when equal to the old list.
    m_stops = stops;
    Q_EMIT stopsChanged();
    update();
}

void RainWarningBannerState::update()
{
    QStringList places;
    for (const QVariant& stop : std::as_const(m_stops)) {
        const QVariantMap fields = stop.toMap();
        const QVariant weather = fields.value(QStringLiteral("weather"));
        // A weather that is null or of another type is skipped, just like one without rain.
        if (weather.metaType() == QMetaType::fromType<WeatherInfo>() && weather.value<WeatherInfo>().rainExpected())
            places.append(fields.value(QStringLiteral("name")).toString());
    }
    // Rain at Lyon and at Annecy gives rainWarning("Lyon, Annecy"); with no rainy stop the text is
    // empty, which hides the banner.
    const QString text = places.isEmpty() ? QString() : AppStrings(m_languageCode).rainWarning(places.join(QStringLiteral(", ")));
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}
