#include "providers/FavoritesProvider.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/NotifyingAssign.h"
#include "models/JsonFields.h"

#include <QPointer>
#include <QUrl>

namespace {

// An id is one path segment, whatever characters it holds.
QString favoritePath(const QString& id)
{
    return QStringLiteral("/favorites/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// `destination_ids` in order, without repeats; a missing member counts as none.
QStringList idsOf(const QJsonValue& body)
{
    QStringList ids;
    for (const QString& id : JsonFields::stringList(JsonFields::requireObject(body, "answer"), "destination_ids")) {
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

}   // namespace

FavoritesProvider::FavoritesProvider(QObject* parent) : QObject(parent)
{
}

void FavoritesProvider::load()
{
    loadAsync();
}

void FavoritesProvider::toggle(const QString& id)
{
    toggleAsync(id);
}

void FavoritesProvider::clear()
{
    ++m_lastLoad;
    ++m_session;
    m_sending = false;
    m_inFlight.clear();
    if (!m_pending.isEmpty()) {
        m_pending.clear();
        Q_EMIT pendingChanged();
    }
    setOffline(false);
    setIds({});
}

void FavoritesProvider::restore(const QStringList& ids, const QList<FavoriteChange>& pending)
{
    setIds(ids);
    if (m_pending != pending) {
        m_pending = pending;
        Q_EMIT pendingChanged();
    }
    setOffline(true);
}

QCoro::Task<> FavoritesProvider::loadAsync()
{
    // The load that is sending the queue reads the set once it is through.
    if (m_sending)
        co_return;
    QPointer<FavoritesProvider> self(this);
    const quint64 ticket = ++m_lastLoad;
    const quint64 session = m_session;
    co_await sendPending();
    if (!self || session != m_session)
        co_return;
    if (!m_pending.isEmpty()) {
        // Still unreachable: the set kept on the device stays.
        setOffline(true);
        co_return;
    }

    std::optional<QStringList> ids;
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/favorites"));
        ids = idsOf(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    // A load that an answer overtook, or that a sign-out ended, has nothing left to say.
    if (!self || ticket != m_lastLoad)
        co_return;
    if (!ids) {
        if (ApiError::isUnreachable(failure))
            setOffline(true);
        co_return;
    }
    setIds(withLocalChanges(*ids));
    if (m_pending.isEmpty())
        setOffline(false);
}

void FavoritesProvider::applyServerSet(const QStringList& ids)
{
    setIds(withLocalChanges(ids));
}

// Toggles on their way or queued are still to reach the backend: they stay visible over its set.
QStringList FavoritesProvider::withLocalChanges(QStringList ids) const
{
    for (const QList<FavoriteChange>* changes : {&m_inFlight, &m_pending}) {
        for (const FavoriteChange& change : *changes) {
            ids.removeAll(change.id);
            if (change.favorite)
                ids.append(change.id);
        }
    }
    return ids;
}

QCoro::Task<> FavoritesProvider::toggleAsync(QString id)
{
    QPointer<FavoritesProvider> self(this);
    const quint64 session = m_session;
    const FavoriteChange change{id, !isFavorite(id)};
    apply(change);
    // Behind the toggles already waiting, so the backend hears them all in order.
    if (!m_pending.isEmpty()) {
        enqueue(change);
        co_return;
    }

    m_inFlight.append(change);
    const Outcome outcome = co_await send(change);
    if (!self)
        co_return;
    m_inFlight.removeOne(change);
    if (session != m_session)
        co_return;
    if (outcome == Outcome::Unreachable) {
        enqueue(change);
        setOffline(true);
    } else if (outcome == Outcome::Refused) {
        undo(change);
        Q_EMIT changeRefused(id);
    }
}

QCoro::Task<> FavoritesProvider::sendPending()
{
    if (m_sending)
        co_return;
    QPointer<FavoritesProvider> self(this);
    const quint64 session = m_session;
    m_sending = true;
    while (!m_pending.isEmpty()) {
        const FavoriteChange change = m_pending.first();
        const Outcome outcome = co_await send(change);
        if (!self || session != m_session)
            co_return;
        if (outcome == Outcome::Unreachable)
            break;
        m_pending.removeFirst();
        Q_EMIT pendingChanged();
        if (outcome == Outcome::Refused) {
            undo(change);
            Q_EMIT changeRefused(change.id);
        }
    }
    m_sending = false;
}

QCoro::Task<FavoritesProvider::Outcome> FavoritesProvider::send(FavoriteChange change)
{
    const QString path = favoritePath(change.id);
    try {
        if (change.favorite)
            co_await ApiClient::instance().post(path);
        else
            co_await ApiClient::instance().del(path);
    } catch (...) {
        co_return ApiError::isUnreachable(std::current_exception()) ? Outcome::Unreachable : Outcome::Refused;
    }
    co_return Outcome::Done;
}

void FavoritesProvider::setIds(const QStringList& ids)
{
    const int before = count();
    if (ids == m_ids)
        return;
    m_ids = ids;
    Q_EMIT idsChanged();
    if (count() != before)
        Q_EMIT countChanged();
}

void FavoritesProvider::setOffline(bool offline)
{
    assignAndNotify(this, m_offline, offline, &FavoritesProvider::offlineChanged);
}

void FavoritesProvider::apply(const FavoriteChange& change)
{
    if (change.favorite && !m_ids.contains(change.id)) {
        setIds(m_ids + QStringList{change.id});
    } else if (!change.favorite) {
        QStringList ids = m_ids;
        ids.removeAll(change.id);
        setIds(ids);
    }
}

void FavoritesProvider::undo(const FavoriteChange& change)
{
    apply(FavoriteChange{change.id, !change.favorite});
}

// A second toggle of a place still waiting cancels the first: the backend never needs to hear either.
// The toggle being sent is not touched; the new one queues behind it.
void FavoritesProvider::enqueue(const FavoriteChange& change)
{
    for (qsizetype i = m_sending ? 1 : 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).id == change.id) {
            m_pending.removeAt(i);
            Q_EMIT pendingChanged();
            return;
        }
    }
    m_pending.append(change);
    Q_EMIT pendingChanged();
}

void FavoritesProvider::startSession(bool confirmed)
{
    if (confirmed)
        load();
}

void FavoritesProvider::watchDeviceCopy(QObject* context, std::function<void()> changed)
{
    connect(this, &FavoritesProvider::offlineChanged, context, std::move(changed));
}
