/*
 * Builds price texts. Digits are grouped by threes, zero gives the free text, and USD or EUR
 * amounts are converted with fixed rates and prefixed with "≈".
 */
#include "core/PriceFormat.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"

namespace PriceFormat {

QString groupDigits(qint64 amount)
{
    // Grouping works on the digits alone so that a minus sign never becomes a group of its own.
    const QString digits = QString::number(amount < 0 ? -amount : amount);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before each digit whose count of remaining digits is a multiple of three:
        // for "1250", i=1 leaves 3 digits, which gives "1 250".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(' '));
        grouped.append(digits.at(i));
    }
    return (amount < 0 ? QStringLiteral("-") : QString()) + grouped;
}

QString formatFcfa(qint64 amount)
{
    // Zero always gives the French free text here, whatever the display language.
    if (amount == 0)
        return AppStrings(QString::fromLatin1(AppConstants::french)).priceFree();
    return groupDigits(amount) + QLatin1Char(' ') + QLatin1String(AppConstants::currencyFcfa);
}

QString formatPrice(qint64 amount, const QString& currency, bool isFr)
{
    if (amount == 0)
        return AppStrings(QString::fromLatin1(isFr ? AppConstants::french : AppConstants::english)).priceFree();
    double rate = 0;
    QString symbol;
    if (currency == QLatin1String(AppConstants::currencyUsd)) {
        rate = AppConstants::usdPerFcfa;
        symbol = QStringLiteral("$");
    } else if (currency == QLatin1String(AppConstants::currencyEur)) {
        rate = AppConstants::eurPerFcfa;
        symbol = QStringLiteral("€");
    } else {
        // Any currency other than USD and EUR, the empty one included, falls back to whole FCFA.
        return formatFcfa(amount);
    }
    const double converted = double(amount) * rate;
    // A converted 8.2 is shown with two decimals as "8.20", and 23.4 with none as "23".
    const int decimals = converted >= 10 ? 0 : 2;
    return QStringLiteral("≈ ") + symbol + QString::number(converted, 'f', decimals);
}

}   // namespace PriceFormat
