/*
 * Writes a double in fixed notation with the fewest digits that read back as the same value,
 * adding ".0" to whole numbers.
 */
#include "core/DecimalText.h"

#include <QLocale>

namespace DecimalText {

QString shortest(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // For example, 5 gives "5", which becomes "5.0"; "nan" and "inf" contain 'n' and are left as
    // they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('n')))   // not "nan" or "inf"
        text += QStringLiteral(".0");
    return text;
}

}   // namespace DecimalText
