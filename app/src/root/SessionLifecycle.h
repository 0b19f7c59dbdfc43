#pragma once

#include <QCoroTask>
#include <QObject>

class BackendReachability;
class KolaviaApp;
class LiveConnection;

// What the app does when a session starts and ends, in one place, driven by the session store: a
// sign-in (by the form, by registration or by a stored session at start-up, online or offline) shows
// the favourites the device kept for that user and loads the catalogue, the recommendations and the
// favourites; a sign-out empties every store that holds the user's data and drops the answers still on
// their way to them. While signed in it keeps the user's record and favourites on the device
// (SessionRecord), and while any store works from what the device keeps, it waits for the backend to
// answer again (BackendReachability), then confirms a session that started offline and reloads the
// stores. The live socket runs for the whole signed-in run: its frames update the favourites and the
// places, and after a reconnection the favourites are read again. A store added later that holds a
// user's data starts and stops here too.
class SessionLifecycle : public QObject
{
    Q_OBJECT

public:
    // Follows the app's session store from now on; the app owns the lifecycle.
    explicit SessionLifecycle(KolaviaApp& app);

    LiveConnection* live() const { return m_live; }

private:
    void onSignedInChanged();
    void start();
    void stop();
    void keepRecord();
    void updateReconnecting();
    QCoro::Task<> catchUp();

    KolaviaApp& m_app;
    BackendReachability* m_reachability;
    LiveConnection* m_live;
    bool m_started = false;
    bool m_catchingUp = false;
};
