/*
 * Formats route lengths and times as fixed text, with no translation.
 */
#include "services/RouteLabels.h"

#include <cmath>

namespace RouteLabels {

QString distance(double meters)
{
    if (meters >= 1000)
        return QString::number(meters / 1000, 'f', 1) + QStringLiteral(" km");
    return QString::number(std::llround(meters)) + QStringLiteral(" m");
}

QString duration(double seconds)
{
    const long long minutes = std::llround(seconds / 60);
    // Rounding happens before the hour test: 3570 s is 59.5 min, which rounds to 60 and shows as
    // "1h".
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const long long rest = minutes % 60;
    const QString hours = QString::number(minutes / 60) + QLatin1Char('h');
    // The rest is padded to two digits: 65 min gives "1h05", 150 gives "2h30", 120 gives just
    // "2h".
    return rest == 0 ? hours : hours + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

}   // namespace RouteLabels
