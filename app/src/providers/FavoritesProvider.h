#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The user's favourite places, kept on the backend: their ids in the order they were added. A toggle
// shows at once and is undone when the backend refuses it or cannot be reached, unless the set was
// emptied (sign-out) in between: the answer then belongs to a session that is over.
class FavoritesProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FavoritesProvider is owned by App")

    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit FavoritesProvider(QObject* parent = nullptr);

    QStringList ids() const { return m_ids; }
    int count() const { return int(m_ids.size()); }
    Q_INVOKABLE bool isFavorite(const QString& id) const { return m_ids.contains(id); }

    // Replaces the set from the backend; any failure leaves it empty.
    QCoro::Task<> loadAsync();
    QCoro::Task<> toggleAsync(QString id);

    Q_INVOKABLE void load();
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void idsChanged();
    void countChanged();

private:
    void setIds(const QStringList& ids);
    void add(const QString& id);
    void remove(const QString& id);

    QStringList m_ids;
    quint64 m_lastLoad = 0;   // bumped by each load and by clear(); older answers are dropped
    quint64 m_session = 0;    // bumped by clear(); toggles started before it are not undone after it
};
