#pragma once

#include <QDateTime>
#include <QString>

// Whether a place is probably open at `now`, read from its free French best-time text ("le matin",
// "soir et week-end", "heures de bureau", "24h/24"...). When the text says nothing the rule recognises,
// the place counts as open.
namespace OpenNowRule {

bool isLikelyOpen(const QString& bestTime, const QDateTime& now);

}   // namespace OpenNowRule
