#pragma once

#include "core/WaitClock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The turning of a place's photo gallery: with more than one photo, a step to the next page every 4 s,
// held while the user touches it and for 5 s after the last touch. Whether it turns is decided once, by
// start(); photos added later do not change that. Nothing runs once the gallery is gone.
class DestinationGalleryState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(bool autoplaying READ autoplaying NOTIFY autoplayingChanged)

public:
    explicit DestinationGalleryState(QObject* parent = nullptr);

    // The clock of the ticks and of the pause; the system's unless a test sets its own before start().
    void setClock(WaitClock& clock) { m_clock = &clock; }

    int count() const { return m_count; }
    void setCount(int count);
    // Set by the pager on every page change, by swipe or by a tick.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    bool paused() const { return m_paused; }
    bool autoplaying() const { return m_autoplaying; }

    Q_INVOKABLE void start();
    // A touch on the gallery, before any swipe is recognised.
    Q_INVOKABLE void userInteraction();

Q_SIGNALS:
    void countChanged();
    void currentPageChanged();
    void pausedChanged();
    void autoplayingChanged();
    // The pager is to move to `page`, animated.
    void advance(int page);

private:
    void scheduleTick();
    void tick();
    void setPaused(bool paused);

    WaitClock* m_clock = &WaitClock::system();
    int m_count = 0;
    int m_currentPage = 0;
    bool m_paused = false;
    bool m_started = false;
    bool m_autoplaying = false;
    // Each touch restarts the pause: only the latest touch's resume counts.
    quint64 m_touches = 0;
};
