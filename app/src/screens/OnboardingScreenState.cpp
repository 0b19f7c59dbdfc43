#include "screens/OnboardingScreenState.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"

#include <QPointer>
#include <QSettings>
#include <QVariantMap>

OnboardingScreenState::OnboardingScreenState(QObject* parent) : QObject(parent)
{
}

QVariantList OnboardingScreenState::slides()
{
    const auto slide = [](const char* icon, const QString& title, const QString& body) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("body"), body}};
    };
    return {
        slide("explore", FrenchOnlyTexts::onboardingExploreTitle(), FrenchOnlyTexts::onboardingExploreBody()),
        slide("map", FrenchOnlyTexts::onboardingPlanTitle(), FrenchOnlyTexts::onboardingPlanBody()),
        slide("groups", FrenchOnlyTexts::onboardingFriendsTitle(), FrenchOnlyTexts::onboardingFriendsBody()),
    };
}

int OnboardingScreenState::pageCount() const
{
    return int(slides().size());
}

void OnboardingScreenState::setPage(int page)
{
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
    settings.sync();
    co_return settings.status() == QSettings::NoError;
}
