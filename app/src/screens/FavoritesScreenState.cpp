#include "screens/FavoritesScreenState.h"

FavoritesScreenState::FavoritesScreenState(QObject* parent) : QObject(parent)
{
}

void FavoritesScreenState::setDestinations(DestinationProvider* destinations)
{
    if (m_destinations == destinations)
        return;
    m_destinations = destinations;
    Q_EMIT changed();
}

void FavoritesScreenState::setFavorites(FavoritesProvider* favorites)
{
    if (m_favorites == favorites)
        return;
    m_favorites = favorites;
    Q_EMIT changed();
}

void FavoritesScreenState::load()
{
    loadAsync();
}

QCoro::Task<> FavoritesScreenState::loadAsync()
{
    QPointer<FavoritesScreenState> self(this);
    m_loading = true;
    Q_EMIT changed();

    const QStringList ids = m_favorites ? m_favorites->ids() : QStringList();
    QPointer<DestinationProvider> destinations = m_destinations;
    QList<Destination> items;
    for (const QString& id : ids) {
        if (!destinations)
            break;
        const std::optional<Destination> place = co_await destinations->fetchById(id);
        if (!self)
            co_return;
        if (place)
            items.append(*place);
    }
    m_items = std::move(items);
    m_loading = false;
    Q_EMIT changed();
}

QVariantList FavoritesScreenState::itemsForQml() const
{
    return Destination::toVariantList(m_items);
}
