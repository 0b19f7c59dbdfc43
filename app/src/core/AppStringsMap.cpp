/*
 * Exposes every table text to QML as a property map keyed by getter name, in the current language,
 * and forwards the parameterized texts and price formatting to an AppStrings value and a stored
 * currency. update replaces the currency on every call but rebuilds and reinserts the texts only
 * when the language code changes.
 */
#include "core/AppStringsMap.h"

#include "core/AppConstants.h"
#include "core/PriceFormat.h"

// The map is built on the derived type itself. The currency starts as the FCFA constant until
// update sets it.
AppStringsMap::AppStringsMap(QObject* parent)
    : QQmlPropertyMap(this, parent), m_currency(QString::fromLatin1(AppConstants::currencyFcfa))
{
    // Fills every key before QML can read the map.
    insert(m_strings.allTexts());
}

void AppStringsMap::update(const QString& languageCode, const QString& currency)
{
    // The currency is stored before the early return, so a currency change takes effect even when
    // the language stays the same.
    m_currency = currency;
    // With the same language, the texts are not reinserted.
    if (languageCode == m_strings.languageCode())
        return;
    m_strings = AppStrings(languageCode);
    insert(m_strings.allTexts());
}

QString AppStringsMap::dayLabel(int n) const
{
    return m_strings.dayLabel(n);
}

QString AppStringsMap::stops(int n) const
{
    return m_strings.stops(n);
}

QString AppStringsMap::sharedWith(int n) const
{
    return m_strings.sharedWith(n);
}

QString AppStringsMap::likesCount(int n) const
{
    return m_strings.likesCount(n);
}

QString AppStringsMap::madeFor(const QString& firstName) const
{
    return m_strings.madeFor(firstName);
}

QString AppStringsMap::rainWarning(const QString& places) const
{
    return m_strings.rainWarning(places);
}

QString AppStringsMap::budgetPlanned(const QString& amount) const
{
    return m_strings.budgetPlanned(amount);
}

QString AppStringsMap::budgetEstimated(const QString& amount) const
{
    return m_strings.budgetEstimated(amount);
}

QString AppStringsMap::shareDestinationText(const QString& name, const QString& quartier, const QString& link) const
{
    return m_strings.shareDestinationText(name, quartier, link);
}

QString AppStringsMap::shareItineraryText(const QString& title, int n, const QString& link) const
{
    return m_strings.shareItineraryText(title, n, link);
}

QString AppStringsMap::placesFound(int n) const
{
    return m_strings.placesFound(n);
}

QString AppStringsMap::greeting(const QString& firstName) const
{
    return m_strings.greeting(firstName);
}

QString AppStringsMap::filtersRadius(const QString& distance) const
{
    return m_strings.filtersRadius(distance);
}

QString AppStringsMap::formatPrice(qint64 amount) const
{
    // Uses the stored currency and the language flag; formatFcfa below uses neither.
    return PriceFormat::formatPrice(amount, m_currency, m_strings.isFr());
}

QString AppStringsMap::formatFcfa(qint64 amount) const
{
    return PriceFormat::formatFcfa(amount);
}
