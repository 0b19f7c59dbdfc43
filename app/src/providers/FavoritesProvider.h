#pragma once

#include "models/FavoriteChange.h"
#include "providers/UserScopedStore.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The user's favourite places, kept on the backend: their ids in the order they were added. A toggle
// shows at once. When the backend cannot be reached it is queued (`pending`, in order) and sent by the
// next load, before the set is read again; a toggle made while others wait joins the queue so the
// backend hears them in the order they were made. A refusal undoes the toggle and says so
// (changeRefused). Nothing is undone or queued for a session that ended (clear) in between: the answer
// belongs to a session that is over, and the queue never reaches another account.
class FavoritesProvider : public QObject, public UserScopedStore
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FavoritesProvider is owned by App")

    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The set shown is the one kept on the device: the last load or toggle could not reach the backend.
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)

public:
    explicit FavoritesProvider(QObject* parent = nullptr);

    QStringList ids() const { return m_ids; }
    int count() const { return int(m_ids.size()); }
    bool offline() const { return m_offline; }
    const QList<FavoriteChange>& pending() const { return m_pending; }
    Q_INVOKABLE bool isFavorite(const QString& id) const { return m_ids.contains(id); }

    // Sends the queued toggles, then replaces the set from the backend; a load that fails keeps the set.
    QCoro::Task<> loadAsync();
    QCoro::Task<> toggleAsync(QString id);
    // Sends the queued toggles in order until the backend cannot be reached; each refused one is undone.
    QCoro::Task<> sendPending();
    // The set and queue the device kept for the signed-in user, shown until the backend is heard.
    void restore(const QStringList& ids, const QList<FavoriteChange>& pending);
    // The backend's whole set as another device changed it (the live socket): the toggles of this device
    // still on their way or queued stay applied over it, so applying it twice or late loses none of them.
    void applyServerSet(const QStringList& ids);

    Q_INVOKABLE void load();
    Q_INVOKABLE void toggle(const QString& id);
    // Empties the set and drops the queue: the session is over.
    Q_INVOKABLE void clear();

    // Offline, the set the device kept stands until the backend has confirmed the session.
    void startSession(bool confirmed) override;
    void endSession() override { clear(); }
    QCoro::Task<> reload() override { return loadAsync(); }
    bool showsDeviceCopy() const override { return m_offline; }
    void watchDeviceCopy(QObject* context, std::function<void()> changed) override;

Q_SIGNALS:
    void idsChanged();
    void countChanged();
    void offlineChanged();
    void pendingChanged();
    // The backend refused a toggle, which was undone.
    void changeRefused(const QString& id);

private:
    enum class Outcome { Done, Unreachable, Refused };

    static QCoro::Task<Outcome> send(FavoriteChange change);
    void setIds(const QStringList& ids);
    void setOffline(bool offline);
    void apply(const FavoriteChange& change);
    QStringList withLocalChanges(QStringList ids) const;
    void undo(const FavoriteChange& change);
    void enqueue(const FavoriteChange& change);

    QStringList m_ids;
    QList<FavoriteChange> m_pending;
    QList<FavoriteChange> m_inFlight;   // sent by a toggle, not answered yet
    bool m_offline = false;
    bool m_sending = false;
    quint64 m_lastLoad = 0;   // bumped by each load and by clear(); older answers are dropped
    quint64 m_session = 0;    // bumped by clear(); toggles started before it are not undone after it
};
