#pragma once

#include <QObject>

class KolaviaApp;

// What the app does when a session starts and ends, in one place, driven by the session store: a
// sign-in (by the form, by registration or by a stored session at start-up) loads the catalogue, the
// recommendations and the favourites; a sign-out empties every store that holds the user's data and
// drops the answers still on their way to them. A store added later that holds a user's data starts
// and stops here too.
class SessionLifecycle : public QObject
{
    Q_OBJECT

public:
    // Follows the app's session store from now on; the app owns the lifecycle.
    explicit SessionLifecycle(KolaviaApp& app);

private:
    void onSignedInChanged();
    void start();
    void stop();

    KolaviaApp& m_app;
};
