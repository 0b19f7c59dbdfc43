#include "screens/FavoritesScreenState.h"

#include "core/NotifyingAssign.h"

FavoritesScreenState::FavoritesScreenState(QObject* parent)
    : QObject(parent), m_items(new DestinationListModel(this))
{
}

void FavoritesScreenState::setDestinations(DestinationProvider* destinations)
{
    assignAndNotify(this, m_destinations, destinations, &FavoritesScreenState::destinationsChanged);
}

void FavoritesScreenState::setFavorites(FavoritesProvider* favorites)
{
    assignAndNotify(this, m_favorites, favorites, &FavoritesScreenState::favoritesChanged);
}

void FavoritesScreenState::load()
{
    loadAsync();
}

QCoro::Task<> FavoritesScreenState::loadAsync()
{
    QPointer<FavoritesScreenState> self(this);
    setLoading(true);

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
    m_items->replace(items);
    setLoading(false);
}

void FavoritesScreenState::setLoading(bool loading)
{
    assignAndNotify(this, m_loading, loading, &FavoritesScreenState::loadingChanged);
}
