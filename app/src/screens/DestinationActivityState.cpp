/*
 * Loads the trip counts of one place from the backend and turns them into localized chips for QML.
 * load() starts loadAsync(), which requests the place's activity by its id. The answer is kept
 * only when it is an object whose three counts are whole and non-negative. loadAsync() then clears
 * loading, sets failed and emits countsChanged. chips() renders the stored counts through
 * chipsFor() in the current language and yields nothing while loading or after a failure.
 */
#include "screens/DestinationActivityState.h"

#include "core/ApiClient.h"
#include "core/AppStrings.h"
#include "core/NotifyingAssign.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace {

// A count as the backend sends it: null (or absent) is 0; anything but a whole number is a bad answer.
std::optional<int> countOf(const QJsonObject& answer, const char* key)
{
    const QJsonValue value = answer.value(QLatin1String(key));
    if (value.isNull() || value.isUndefined())
        return 0;
    // A fraction, or a number outside the int range, does not equal its own toInt(), so it is
    // rejected; -1 fails the sign test.
    if (!value.isDouble() || value.toDouble() != double(value.toInt()) || value.toInt() < 0)
        return std::nullopt;
    return value.toInt();
}

}   // namespace

DestinationActivityState::DestinationActivityState(QObject* parent) : QObject(parent) {}

void DestinationActivityState::setDestinationId(const QString& id)
{
    assignAndNotify(this, m_destinationId, id, &DestinationActivityState::destinationIdChanged);
}

void DestinationActivityState::setLanguageCode(const QString& languageCode)
{
    // The chip texts depend on the language, so a language change also re-emits countsChanged to
    // make chips re-read.
    if (assignAndNotify(this, m_languageCode, languageCode, &DestinationActivityState::languageCodeChanged))
        Q_EMIT countsChanged();
}

QList<DestinationActivityState::Chip> DestinationActivityState::chipsFor(const Counts& counts,
                                                                         const AppStrings& strings)
{
    QList<Chip> chips;
    // A zero count gives no chip, and the order is fixed: counts of {0, 2, 5} yield a tomorrow
    // chip and then a week chip.
    if (counts.today > 0)
        chips.append({strings.placeActivityToday().arg(counts.today), QStringLiteral("today")});
    if (counts.tomorrow > 0)
        chips.append({strings.placeActivityTomorrow().arg(counts.tomorrow), QStringLiteral("tomorrow")});
    if (counts.thisWeek > 0)
        chips.append({strings.placeActivityThisWeek().arg(counts.thisWeek), QStringLiteral("week")});
    return chips;
}

QVariantList DestinationActivityState::chips() const
{
    QVariantList chips;
    // No chips while loading or after a failed load, whatever counts are stored.
    if (m_loading || m_failed)
        return chips;
    // The strings are built anew from the language code on every read, so they always match the
    // current code.
    for (const Chip& chip : chipsFor(m_counts, AppStrings(m_languageCode)))
        chips.append(QVariantMap{{QStringLiteral("text"), chip.text}, {QStringLiteral("tone"), chip.tone}});
    return chips;
}

void DestinationActivityState::load()
{
    loadAsync();
}

QCoro::Task<> DestinationActivityState::loadAsync()
{
    QPointer<DestinationActivityState> self(this);
    std::optional<Counts> counts;
    try {
        // The id is percent-encoded so that a slash or other reserved character in it stays part
        // of this one path segment.
        const ApiResponse answer = co_await ApiClient::instance().get(
            QStringLiteral("/itineraries/destination-activity/")
            + QString::fromLatin1(QUrl::toPercentEncoding(m_destinationId)));
        // toObject() of a non-object gives an empty object, whose missing keys all read as 0; the
        // isObject() test below is what rejects such an answer.
        const QJsonObject body = answer.body.toObject();
        const std::optional<int> today = countOf(body, "today");
        const std::optional<int> tomorrow = countOf(body, "tomorrow");
        const std::optional<int> thisWeek = countOf(body, "this_week");
        if (answer.body.isObject() && today && tomorrow && thisWeek)
            counts = Counts{*today, *tomorrow, *thisWeek};
    } catch (...) {
    }
    // An answer that arrives after the object is destroyed is dropped.
    if (!self)
        co_return;
    m_loading = false;
    // A failed reload keeps the previous counts but hides them through the failed flag.
    m_failed = !counts;
    if (counts)
        m_counts = *counts;
    Q_EMIT countsChanged();
}
