/*
 * Drives the gallery's autoplay through callbacks on a WaitClock. start() decides once, from the
 * count at that moment, whether to autoplay. If it does, each tick schedules the next one and
 * emits advance() to the following page unless the gallery is paused. userInteraction() pauses and
 * schedules a resume, and only the callback of the latest touch carries it out.
 */
#include "screens/DestinationGalleryState.h"

#include "core/AppConstants.h"
#include "core/NotifyingAssign.h"

DestinationGalleryState::DestinationGalleryState(QObject* parent) : QObject(parent) {}

void DestinationGalleryState::setCount(int count)
{
    assignAndNotify(this, m_count, count, &DestinationGalleryState::countChanged);
}

void DestinationGalleryState::setCurrentPage(int page)
{
    assignAndNotify(this, m_currentPage, page, &DestinationGalleryState::currentPageChanged);
}

void DestinationGalleryState::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_count <= 1)
        return;
    m_autoplaying = true;
    Q_EMIT autoplayingChanged();
    scheduleTick();
}

void DestinationGalleryState::userInteraction()
{
    setPaused(true);
    // Example: with touches 1 and 2 inside the delay, touch 1's callback sees m_touches at 2 and
    // does nothing; only touch 2's callback resumes.
    const quint64 touch = ++m_touches;
    m_clock->callAfter(AppConstants::galleryResumeDelay, this, [this, touch] {
        if (touch == m_touches)
            setPaused(false);
    });
}

void DestinationGalleryState::scheduleTick()
{
    m_clock->callAfter(AppConstants::galleryAutoplayInterval, this, [this] { tick(); });
}

void DestinationGalleryState::tick()
{
    // Wraps to the first page: with 3 photos, page 2 advances to 0. The tick is rescheduled even
    // while paused, so the loop keeps running and resumes turning on its own.
    if (!m_paused && m_count > 0)
        Q_EMIT advance((m_currentPage + 1) % m_count);
    scheduleTick();
}

void DestinationGalleryState::setPaused(bool paused)
{
    assignAndNotify(this, m_paused, paused, &DestinationGalleryState::pausedChanged);
}
