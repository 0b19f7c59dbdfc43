/*
 * Serves the welcome slides in the chosen language and keeps the current page within their count.
 * It also stores in QSettings the flag saying the slides were seen. finish() goes through
 * finishAsync and markSeen and emits finished() only once the flag is written. hasBeenSeen reads
 * the same key.
 */
#include "screens/OnboardingScreenState.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"

#include <QPointer>
#include <QSettings>
#include <QVariantMap>

OnboardingScreenState::OnboardingScreenState(QObject* parent) : QObject(parent)
{
}

void OnboardingScreenState::setLanguageCode(const QString& languageCode)
{
    if (m_languageCode == languageCode)
        return;
    m_languageCode = languageCode;
    Q_EMIT slidesChanged();
}

QVariantList OnboardingScreenState::slides() const
{
    const AppStrings strings(m_languageCode);
    // Each slide is an {icon, title, body} map; the icon is a fixed name and the texts come from
    // AppStrings.
    const auto slide = [](const char* icon, const QString& title, const QString& body) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("body"), body}};
    };
    return {
        slide("explore", strings.onboardingExploreTitle(), strings.onboardingExploreBody()),
        slide("map", strings.onboardingPlanTitle(), strings.onboardingPlanBody()),
        slide("groups", strings.onboardingFriendsTitle(), strings.onboardingFriendsBody()),
    };
}

int OnboardingScreenState::pageCount() const
{
    // Counted by building the slides, so it matches what slides() returns.
    return int(slides().size());
}

void OnboardingScreenState::setPage(int page)
{
    // Clamped to the valid range: with three slides, -1 becomes 0 and 7 becomes 2.
    page = qBound(0, page, pageCount() - 1);
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT changed();
}

void OnboardingScreenState::finish()
{
    finishAsync();
}

QCoro::Task<> OnboardingScreenState::finishAsync()
{
    QPointer<OnboardingScreenState> self(this);
    const bool stored = co_await markSeen();
    // The object may be gone when the write resumes, and then nothing is emitted.
    if (self && stored)
        Q_EMIT finished();
}

QCoro::Task<bool> OnboardingScreenState::hasBeenSeen()
{
    co_return QSettings().value(QLatin1String(AppConstants::onboardingSeenKey), false).toBool();
}

QCoro::Task<bool> OnboardingScreenState::markSeen()
{
    QSettings settings;
    settings.setValue(QLatin1String(AppConstants::onboardingSeenKey), true);
    // sync() writes at once, so that status() reports a failed write now.
    settings.sync();
    co_return settings.status() == QSettings::NoError;
}
