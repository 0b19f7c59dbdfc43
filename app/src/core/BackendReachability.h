#pragma once

#include "core/BackoffSchedule.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class WaitClock;

// Watches for the backend to answer again while the app works from what the device keeps: a light
// request (GET /health) after pauses that grow (BackoffSchedule), and one at once when the device's
// network changes. Any answer counts, even a refusal: the backend is there again.
class BackendReachability : public QObject
{
    Q_OBJECT

public:
    BackendReachability(WaitClock& clock, QObject* parent);
    ~BackendReachability() override;

    // While wanted, tries after each pause until the backend answers; no longer wanted, it stops and the
    // pauses start again from the first.
    void setWanted(bool wanted);
    bool wanted() const { return m_wanted; }
    // Tries now instead of at the end of the pause, when wanted (the network came back, for example).
    void tryNow();

Q_SIGNALS:
    // The backend answered; nothing more is tried until setWanted(true) is called again.
    void answered();

private:
    void schedule();
    void cancelPause();
    QCoro::Task<> attempt();
    void followNetworkChanges();

    WaitClock& m_clock;
    BackoffSchedule m_pauses;
    bool m_wanted = false;
    bool m_attempting = false;
    // The context of the pending call-back: deleting it cancels the pause.
    std::unique_ptr<QObject> m_pause;
    bool m_followingNetwork = false;
};
