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

// The words of a best-time text in French and in English (a place's text comes in the language it was
// asked in), each group giving the same verdict in both. Each step builds on the value the one before
// left; a text with "midi", "journée" or their English words counts the morning as open too.
bool isLikelyOpen(const QString& bestTime, const QDateTime& now)
{
    const QString text = bestTime.toLower();
    if (text.isEmpty())
        return true;
    if (containsAny(text, {"24h", "toute l'année", "toute la journée", "24 hours", "all year", "all day"}))
        return true;

    const int hour = now.time().hour();
    const bool morning = isMorning(hour);
    const bool afternoon = isAfternoon(hour);
    const bool evening = isEvening(hour);
    const bool weekday = now.date().dayOfWeek() <= 5;

    const std::initializer_list<const char*> morningWords{"matin", "morning"};
    const std::initializer_list<const char*> dayWords{
        "midi", "après-midi", "journée", "déjeuner", "lunch", "noon", "midday", "afternoon", "during the day",
        "daytime"};
    const std::initializer_list<const char*> eveningWords{"soir", "dîner", "nuit", "evening", "dinner",
                                                                     "night"};
    const std::initializer_list<const char*> officeWords{"heures de bureau", "jours ouvrés", "bureau",
                                                                    "office hours", "working days", "office"};

    bool open = false;
    if (containsAny(text, morningWords))
        open = morning;
    if (containsAny(text, dayWords))
        open = open || afternoon || morning;
    if (containsAny(text, eveningWords))
        open = open || evening;
    if (containsAny(text, officeWords))
        open = open || ((morning || afternoon) && weekday);

    if (containsAny(text, morningWords) || containsAny(text, dayWords) || containsAny(text, eveningWords)
        || containsAny(text, officeWords) || text.contains(QStringLiteral("ouvrés")))
        return open;
    return true;
}

}   // namespace OpenNowRule
