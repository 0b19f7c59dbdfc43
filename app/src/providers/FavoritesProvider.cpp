#include "providers/FavoritesProvider.h"

#include "core/ApiClient.h"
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
    setIds({});
}

QCoro::Task<> FavoritesProvider::loadAsync()
{
    QPointer<FavoritesProvider> self(this);
    const quint64 ticket = ++m_lastLoad;
    QStringList ids;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/favorites"));
        ids = idsOf(response.body);
    } catch (...) {
        ids.clear();
    }
    // A load that an answer overtook, or that a sign-out ended, has nothing left to say.
    if (!self || ticket != m_lastLoad)
        co_return;
    setIds(ids);
}

QCoro::Task<> FavoritesProvider::toggleAsync(QString id)
{
    QPointer<FavoritesProvider> self(this);
    const quint64 session = m_session;
    const bool wasFavorite = isFavorite(id);
    if (wasFavorite)
        remove(id);
    else
        add(id);

    const QString path = favoritePath(id);
    bool failed = false;
    try {
        if (wasFavorite)
            co_await ApiClient::instance().del(path);
        else
            co_await ApiClient::instance().post(path);
    } catch (...) {
        failed = true;
    }
    if (!self || !failed || session != m_session)
        co_return;
    if (wasFavorite)
        add(id);
    else
        remove(id);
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

void FavoritesProvider::add(const QString& id)
{
    if (!m_ids.contains(id))
        setIds(m_ids + QStringList{id});
}

void FavoritesProvider::remove(const QString& id)
{
    QStringList ids = m_ids;
    ids.removeAll(id);
    setIds(ids);
}
