/*
 * Forwards each parameterised text to the AppStrings of the current language and formats prices
 * with the stored currency. The settings store calls update with a language code and a currency;
 * QML reads the getters declared in the header, which are re-read when textsChanged fires. Only a
 * change between French and non-French texts raises the signal.
 */
#include "core/AppStringsObject.h"

#include "core/AppConstants.h"
#include "core/PriceFormat.h"

// Prices use the FCFA currency until the first update supplies one.
AppStringsObject::AppStringsObject(QObject* parent)
    : QObject(parent), m_currency(QString::fromLatin1(AppConstants::currencyFcfa))
{
}

void AppStringsObject::update(const QString& languageCode, const QString& currency)
{
    m_currency = currency;
    // Compared before m_strings is replaced, otherwise both sides would read the new table. Only
    // isFr is compared, so switching between two non-French codes leaves the texts alike and emits
    // nothing; a currency change alone emits nothing either.
    const bool textsChange = AppStrings(languageCode).isFr() != m_strings.isFr();
    m_strings = AppStrings(languageCode);
    if (textsChange)
        Q_EMIT textsChanged();
}

QString AppStringsObject::dayLabel(int n) const
{
    return m_strings.dayLabel(n);
}

QString AppStringsObject::stops(int n) const
{
    return m_strings.stops(n);
}

QString AppStringsObject::sharedWith(int n) const
{
    return m_strings.sharedWith(n);
}

QString AppStringsObject::likesCount(int n) const
{
    return m_strings.likesCount(n);
}

QString AppStringsObject::madeFor(const QString& firstName) const
{
    return m_strings.madeFor(firstName);
}

QString AppStringsObject::rainWarning(const QString& places) const
{
    return m_strings.rainWarning(places);
}

QString AppStringsObject::budgetPlanned(const QString& amount) const
{
    return m_strings.budgetPlanned(amount);
}

QString AppStringsObject::budgetEstimated(const QString& amount) const
{
    return m_strings.budgetEstimated(amount);
}

QString AppStringsObject::shareDestinationText(const QString& name, const QString& quartier, const QString& link) const
{
    return m_strings.shareDestinationText(name, quartier, link);
}

QString AppStringsObject::shareItineraryText(const QString& title, int n, const QString& link) const
{
    return m_strings.shareItineraryText(title, n, link);
}

QString AppStringsObject::placesFound(int n) const
{
    return m_strings.placesFound(n);
}

QString AppStringsObject::greeting(const QString& firstName) const
{
    return m_strings.greeting(firstName);
}

QString AppStringsObject::filtersRadius(const QString& distance) const
{
    return m_strings.filtersRadius(distance);
}

QString AppStringsObject::formatPrice(qint64 amount) const
{
    // The language chooses the number style; the currency comes from the last update.
    return PriceFormat::formatPrice(amount, m_currency, m_strings.isFr());
}

QString AppStringsObject::formatFcfa(qint64 amount) const
{
    // Uses neither the stored currency nor the language: always the FCFA format.
    return PriceFormat::formatFcfa(amount);
}
