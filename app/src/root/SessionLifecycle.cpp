/*
 * Ties the session store, the favourites store and the live socket to the life of a session. A
 * change of signedIn runs start() or stop(); any change to the user or favourites rewrites the
 * device record through keepRecord(), but only between start() and stop(). updateReconnecting()
 * keeps the reachability watch on while the session is offline or a store shows its device copy,
 * and the backend's answer runs catchUp(), which confirms an offline session and then reloads
 * every store. While a catch-up runs, m_catchingUp stops updateReconnecting() from touching the
 * watch.
 */
#include "root/SessionLifecycle.h"

#include "core/BackendReachability.h"
#include "root/KolaviaApp.h"
#include "providers/SessionRecord.h"
#include "core/WaitClock.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "providers/UserScopedStore.h"
#include "services/ImageClient.h"
#include "services/LiveConnection.h"

#include <QJsonArray>

#include <QPointer>

#include <vector>

SessionLifecycle::SessionLifecycle(KolaviaApp& app)
    : QObject(&app)
    , m_app(app)
    , m_reachability(new BackendReachability(WaitClock::system(), this))
    , m_live(new LiveConnection(this))
    , m_stores{app.destinations(), app.favorites()}
{
    AuthProvider* auth = app.auth();
    FavoritesProvider* favorites = app.favorites();
    DestinationProvider* destinations = app.destinations();
    connect(auth, &AuthProvider::signedInChanged, this, &SessionLifecycle::onSignedInChanged);
    // Each of these five signals rewrites the whole record; keepRecord() ignores them until
    // start() has run.
    for (auto changed : {&AuthProvider::userIdChanged, &AuthProvider::fullNameChanged, &AuthProvider::emailChanged,
                         &AuthProvider::avatarChanged, &AuthProvider::preferencesChanged})
        connect(auth, changed, this, &SessionLifecycle::keepRecord);
    connect(favorites, &FavoritesProvider::idsChanged, this, &SessionLifecycle::keepRecord);
    connect(favorites, &FavoritesProvider::pendingChanged, this, &SessionLifecycle::keepRecord);

    connect(auth, &AuthProvider::offlineChanged, this, &SessionLifecycle::updateReconnecting);
    for (UserScopedStore* store : std::as_const(m_stores))
        store->watchDeviceCopy(this, [this] { updateReconnecting(); });
    connect(m_reachability, &BackendReachability::answered, this, &SessionLifecycle::catchUp);

    // The frame's ids replace the favourites set; a missing "ids" gives an empty list, and an item
    // that is not a string becomes an empty string.
    m_live->onFrame(QStringLiteral("favorites_changed"), [favorites](const QJsonObject& frame) {
        QStringList ids;
        for (const QJsonValue& id : frame.value(QLatin1String("ids")).toArray())
            ids.append(id.toString());
        favorites->applyServerSet(ids);
    });
    m_live->onFrame(QStringLiteral("place_updated"), [destinations](const QJsonObject& frame) {
        // A frame without an id passes an empty string on as it is.
        destinations->refreshPlace(frame.value(QLatin1String("id")).toString());
    });
    connect(m_live, &LiveConnection::reconnected, this, &SessionLifecycle::reloadAll);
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
    // None for a file that is absent or damaged, so such a sign-in restores nothing.
    const std::optional<SessionRecord> kept = SessionRecord::read();
    // A record another account left is never shown to this one, and its queue never sent with its token.
    if (kept && kept->user.id == auth->userId())
        m_app.favorites()->restore(kept->favoriteIds, kept->pendingFavorites);
    // Set before keepRecord(), which returns early without it; the record written now holds what
    // was restored, and replaces one another account left.
    m_started = true;
    keepRecord();

    for (UserScopedStore* store : std::as_const(m_stores))
        store->startSession(!auth->offline());
    m_live->start();
    // Last, once every store has started, so their showsDeviceCopy() answers are current.
    updateReconnecting();
}

void SessionLifecycle::stop()
{
    // keepRecord() returns early from here on, so what the stores signal while being emptied does
    // not overwrite the kept record.
    m_started = false;
    // Cleared so that a catch-up still running cannot keep the next session's updateReconnecting()
    // from acting.
    m_catchingUp = false;
    m_reachability->setWanted(false);
    m_live->stop();
    for (UserScopedStore* store : std::as_const(m_stores))
        store->endSession();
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
    // Offline, or any store on its device copy: an online session whose favourites came from the
    // device still wants the watch.
    bool fromDevice = auth->offline();
    for (const UserScopedStore* store : std::as_const(m_stores))
        fromDevice = fromDevice || store->showsDeviceCopy();
    m_reachability->setWanted(auth->signedIn() && fromDevice);
}

QCoro::Task<> SessionLifecycle::catchUp()
{
    QPointer<SessionLifecycle> self(this);
    // Set before the first await, so updateReconnecting() calls that the reloads trigger leave the
    // watch on until the end.
    m_catchingUp = true;
    ImageClient::instance().retryFailed();
    AuthProvider* auth = m_app.auth();
    if (auth->offline()) {
        // Taken before the confirmation, which can change the signed-in user.
        const QString restoredId = auth->userId();
        // A refusal signs out (stop() runs); unreachable again, the pauses go on.
        const bool confirmed = co_await auth->confirmSession();
        // The lifecycle may be destroyed during the await; after that no member is touched.
        if (!self)
            co_return;
        // On failure the watch is worked out again: still offline keeps it on, and after a refusal
        // signedIn is false and it goes off.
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

    co_await reloadAll();
    if (!self)
        co_return;
    // A store still on its device copy after the reloads keeps the watch on.
    m_catchingUp = false;
    updateReconnecting();
}

// Every store at once, then waits for them all.
QCoro::Task<> SessionLifecycle::reloadAll()
{
    // Every reload is started before any is awaited, so they run side by side and the loop below
    // waits about as long as the slowest one.
    std::vector<QCoro::Task<>> reloads;
    for (UserScopedStore* store : std::as_const(m_stores))
        reloads.push_back(store->reload());
    for (QCoro::Task<>& reload : reloads)
        co_await std::move(reload);
}
