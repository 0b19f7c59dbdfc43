/*
 * Turns each change of the session store's signed-in state into loading or emptying the user's
 * stores. The app is its parent, and the stores are looked up through the app each time the state
 * changes.
 */
#include "core/SessionLifecycle.h"

#include "core/KolaviaApp.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"

SessionLifecycle::SessionLifecycle(KolaviaApp& app) : QObject(&app), m_app(app)
{
    connect(app.auth(), &AuthProvider::signedInChanged, this, &SessionLifecycle::onSignedInChanged);
}

void SessionLifecycle::onSignedInChanged()
{
    if (m_app.auth()->signedIn())
        start();
    else
        stop();
}

void SessionLifecycle::start()
{
    SearchArgs everything;
    everything.q = QString();
    m_app.destinations()->search(everything);
    m_app.destinations()->loadRecommendations();
    m_app.favorites()->load();
}

void SessionLifecycle::stop()
{
    m_app.favorites()->clear();
    m_app.destinations()->clear();
}
