#include "root/SessionLifecycle.h"

#include "core/BackendReachability.h"
#include "root/KolaviaApp.h"
#include "providers/SessionRecord.h"
#include "core/WaitClock.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "services/ImageClient.h"
#include "services/LiveConnection.h"

#include <QJsonArray>

#include <QPointer>

SessionLifecycle::SessionLifecycle(KolaviaApp& app)
    : QObject(&app)
    , m_app(app)
    , m_reachability(new BackendReachability(WaitClock::system(), this))
    , m_live(new LiveConnection(this))
{
    AuthProvider* auth = app.auth();
    FavoritesProvider* favorites = app.favorites();
    DestinationProvider* destinations = app.destinations();
    connect(auth, &AuthProvider::signedInChanged, this, &SessionLifecycle::onSignedInChanged);
    for (auto changed : {&AuthProvider::userIdChanged, &AuthProvider::fullNameChanged, &AuthProvider::emailChanged,
                         &AuthProvider::avatarChanged, &AuthProvider::preferencesChanged})
        connect(auth, changed, this, &SessionLifecycle::keepRecord);
    connect(favorites, &FavoritesProvider::idsChanged, this, &SessionLifecycle::keepRecord);
    connect(favorites, &FavoritesProvider::pendingChanged, this, &SessionLifecycle::keepRecord);

    connect(auth, &AuthProvider::offlineChanged, this, &SessionLifecycle::updateReconnecting);
    connect(favorites, &FavoritesProvider::offlineChanged, this, &SessionLifecycle::updateReconnecting);
    connect(destinations, &DestinationProvider::isOfflineChanged, this, &SessionLifecycle::updateReconnecting);
    connect(destinations, &DestinationProvider::recommendationsOfflineChanged, this,
            &SessionLifecycle::updateReconnecting);
    connect(m_reachability, &BackendReachability::answered, this, &SessionLifecycle::catchUp);

    m_live->onFrame(QStringLiteral("favorites_changed"), [favorites](const QJsonObject& frame) {
        QStringList ids;
        for (const QJsonValue& id : frame.value(QLatin1String("ids")).toArray())
            ids.append(id.toString());
        favorites->applyServerSet(ids);
    });
    m_live->onFrame(QStringLiteral("place_updated"), [destinations](const QJsonObject& frame) {
        destinations->refreshPlace(frame.value(QLatin1String("id")).toString());
    });
    connect(m_live, &LiveConnection::reconnected, favorites, &FavoritesProvider::load);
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
    AuthProvider* auth = m_app.auth();
    const std::optional<SessionRecord> kept = SessionRecord::read();
    // A record another account left is never shown to this one, and its queue never sent with its token.
    if (kept && kept->user.id == auth->userId())
        m_app.favorites()->restore(kept->favoriteIds, kept->pendingFavorites);
    m_started = true;
    keepRecord();

    SearchArgs everything;
    everything.q = QString();
    m_app.destinations()->search(everything);
    m_app.destinations()->loadRecommendations();
    // Offline, the favourites kept on the device stand until the backend has confirmed the session.
    if (!auth->offline())
        m_app.favorites()->load();
    m_live->start();
    updateReconnecting();
}

void SessionLifecycle::stop()
{
    m_started = false;
    m_catchingUp = false;
    m_reachability->setWanted(false);
    m_live->stop();
    m_app.favorites()->clear();
    m_app.destinations()->clear();
}

void SessionLifecycle::keepRecord()
{
    const std::optional<User>& user = m_app.auth()->user();
    if (!m_started || !user)
        return;
    FavoritesProvider* favorites = m_app.favorites();
    // Best effort: a record that cannot be written only costs the next offline start its data.
    SessionRecord::write(SessionRecord{*user, favorites->ids(), favorites->pending()});
}

void SessionLifecycle::updateReconnecting()
{
    if (m_catchingUp)
        return;
    AuthProvider* auth = m_app.auth();
    DestinationProvider* destinations = m_app.destinations();
    const bool fromDevice = auth->offline() || destinations->isOffline() || destinations->recommendationsOffline()
                            || m_app.favorites()->offline();
    m_reachability->setWanted(auth->signedIn() && fromDevice);
}

QCoro::Task<> SessionLifecycle::catchUp()
{
    QPointer<SessionLifecycle> self(this);
    m_catchingUp = true;
    ImageClient::instance().retryFailed();
    AuthProvider* auth = m_app.auth();
    if (auth->offline()) {
        const QString restoredId = auth->userId();
        // A refusal signs out (stop() runs); unreachable again, the pauses go on.
        const bool confirmed = co_await auth->confirmSession();
        if (!self)
            co_return;
        if (!confirmed) {
            m_catchingUp = false;
            updateReconnecting();
            co_return;
        }
        // The token belongs to someone else than the record said: nothing kept for the record's user is
        // sent with it.
        if (auth->userId() != restoredId)
            m_app.favorites()->clear();
    }

    DestinationProvider* destinations = m_app.destinations();
    QCoro::Task<> favorites = m_app.favorites()->loadAsync();
    QCoro::Task<> search = destinations->search(destinations->sameSearch());
    QCoro::Task<> recommendations = destinations->loadRecommendationsAsync();
    co_await std::move(favorites);
    co_await std::move(search);
    co_await std::move(recommendations);
    if (!self)
        co_return;
    m_catchingUp = false;
    updateReconnecting();
}
