#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>

class BackendReachability;
class KolaviaApp;
class LiveConnection;
class UserScopedStore;

// What the app does when a session starts and ends, in one place, driven by the session store. It walks
// one list of the stores that hold a user's data (UserScopedStore): a sign-in (by the form, by
// registration or by a stored session at start-up, online or offline) shows the favourites the device
// kept for that user and starts every store; a sign-out ends every store's session, dropping the answers
// still on their way. While signed in it keeps the user's record and favourites on the device
// (SessionRecord), and while any store shows what the device kept, it waits for the backend to answer
// again (BackendReachability), then confirms a session that started offline and reloads every store.
// The live socket runs for the whole signed-in run: its frames go to the stores, and after a
// reconnection every store is read again (frames missed meanwhile are not replayed). A store added later
// that holds a user's data joins the list.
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
    QCoro::Task<> reloadAll();

    KolaviaApp& m_app;
    BackendReachability* m_reachability;
    LiveConnection* m_live;
    QList<UserScopedStore*> m_stores;
    bool m_started = false;
    bool m_catchingUp = false;
};
