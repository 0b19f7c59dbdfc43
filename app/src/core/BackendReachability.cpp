/*
 * Repeats the backend's health check after growing pauses until it answers. setWanted, tryNow and
 * changes in the device's network drive the checks. setWanted(true) starts a pause unless one is
 * already pending or an attempt is running. Each pause is a context object handed to the clock, so
 * deleting that object cancels the call-back. An attempt that gets no answer schedules the next
 * pause, and any answer emits answered and stops the cycle.
 */
#include "core/BackendReachability.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/AppConstants.h"
#include "core/WaitClock.h"

#include <QNetworkInformation>
#include <QPointer>

BackendReachability::BackendReachability(WaitClock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_pauses(AppConstants::reconnectFirstPause, AppConstants::reconnectLongestPause)
{
}

BackendReachability::~BackendReachability() = default;

void BackendReachability::setWanted(bool wanted)
{
    m_wanted = wanted;
    if (!wanted) {
        cancelPause();
        // Resetting here means the next period of wanting starts again from the first, shortest
        // pause.
        m_pauses.reset();
        return;
    }
    followNetworkChanges();
    if (!m_pause && !m_attempting)
        schedule();
}

void BackendReachability::tryNow()
{
    if (!m_wanted || m_attempting)
        return;
    cancelPause();
    attempt();
}

void BackendReachability::schedule()
{
    m_pause = std::make_unique<QObject>();
    m_clock.callAfter(m_pauses.next(), m_pause.get(), [this] {
        // Deleted later: this call-back runs inside the context's own clock call.
        m_pause.release()->deleteLater();
        attempt();
    });
}

void BackendReachability::cancelPause()
{
    m_pause.reset();
}

QCoro::Task<> BackendReachability::attempt()
{
    // The object may be destroyed while the request is awaited, so it is checked before any member
    // is touched again.
    QPointer<BackendReachability> self(this);
    m_attempting = true;
    bool reached = true;
    try {
        co_await ApiClient::instance().get(QStringLiteral("/health"));
    } catch (const ApiError& error) {
        // An error with status 0 is taken as no answer at all; any other status means the backend
        // replied, even with a refusal.
        reached = error.status() != 0;
    } catch (...) {
        // The answer came but could not be read: the backend is there.
    }
    if (!self)
        co_return;
    m_attempting = false;
    if (!m_wanted)
        co_return;
    if (reached)
        Q_EMIT answered();
    else if (!m_pause)
        schedule();
}

// A device without a network information backend simply waits out the pauses.
void BackendReachability::followNetworkChanges()
{
    if (m_followingNetwork)
        return;
    // Set before loading so that a device without a backend is not asked again on the next
    // setWanted(true).
    m_followingNetwork = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability != QNetworkInformation::Reachability::Disconnected)
                    tryNow();
            });
}
