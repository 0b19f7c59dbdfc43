#pragma once

#include <QString>

// Price texts. Prices are whole FCFA; the dollar and euro forms are approximate display conversions.
namespace PriceFormat {

// The digits in groups of three, separated by spaces: 50 000, -1 250, 0.
QString groupDigits(qint64 amount);

// "Gratuit" for 0 in both languages, else the digits in groups of three and " FCFA": 2 500 FCFA.
QString formatFcfa(qint64 amount);

// "Gratuit"/"Free" for 0; "≈ $8.20" or "≈ €23" for USD and EUR (two decimals below 10, none from 10);
// formatFcfa for any other currency.
QString formatPrice(qint64 amount, const QString& currency, bool isFr);

}   // namespace PriceFormat
