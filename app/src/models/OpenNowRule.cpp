#include "models/OpenNowRule.h"


#include <initializer_list>

namespace OpenNowRule {

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

// The time bands, by hour of the day. 23:00 to 5:59 belongs to none.
bool isMorning(int hour) { return hour >= 6 && hour < 12; }
bool isAfternoon(int hour) { return hour >= 12 && hour < 17; }
bool isEvening(int hour) { return hour >= 17 && hour < 23; }

}   // namespace

// Each step builds on the value the one before left; a text with "midi" or "journée" counts the morning
// as open too.
bool isLikelyOpen(const QString& bestTime, const QDateTime& now)
{
    const QString text = bestTime.toLower();
    if (text.isEmpty())
        return true;
    if (containsAny(text, {"24h", "toute l'année", "toute la journée"}))
        return true;

    const int hour = now.time().hour();
    const bool morning = isMorning(hour);
    const bool afternoon = isAfternoon(hour);
    const bool evening = isEvening(hour);
    const bool weekday = now.date().dayOfWeek() <= 5;

    bool open = false;
    if (text.contains(QStringLiteral("matin")))
        open = morning;
    if (containsAny(text, {"midi", "après-midi", "journée", "déjeuner"}))
        open = open || afternoon || morning;
    if (containsAny(text, {"soir", "dîner", "nuit"}))
        open = open || evening;
    if (containsAny(text, {"heures de bureau", "jours ouvrés", "bureau"}))
        open = open || ((morning || afternoon) && weekday);

    if (containsAny(text, {"matin", "midi", "après-midi", "journée", "déjeuner", "soir", "dîner", "nuit", "bureau",
                           "ouvrés"}))
        return open;
    return true;
}

}   // namespace OpenNowRule
