/*
 * Holds the favourites screen's list: load() reads the favourite ids, fetches each place in turn
 * and puts those found into m_items, which this object owns as its child. While loading, the
 * provider's placeChanged keeps each card showing the store's latest copy.
 */
#include "screens/FavoritesScreenState.h"

#include "core/NotifyingAssign.h"

FavoritesScreenState::FavoritesScreenState(QObject* parent)
    : QObject(parent), m_items(new DestinationListModel(this))
{
}

void FavoritesScreenState::setDestinations(DestinationProvider* destinations)
{
    // Disconnect before assigning, so the lambda below, which reads m_destinations, listens only
    // to the new provider.
    if (m_destinations)
        disconnect(m_destinations, nullptr, this, nullptr);
    assignAndNotify(this, m_destinations, destinations, &FavoritesScreenState::destinationsChanged);
    // The cards show the store's copy of each place, also after it changed.
    if (destinations) {
        connect(destinations, &DestinationProvider::placeChanged, this, [this](const QString& id) {
            // A place the store no longer has leaves its card as it was.
            if (const std::optional<Destination> place = m_destinations->byId(id))
                m_items->update(*place);
        });
    }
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

    // The ids are read once; favourites toggled during the fetches do not change this load.
    const QStringList ids = m_favorites ? m_favorites->ids() : QStringList();
    QPointer<DestinationProvider> destinations = m_destinations;
    QList<Destination> items;
    for (const QString& id : ids) {
        // If the provider is destroyed during the loop, the places fetched so far are kept.
        if (!destinations)
            break;
        const std::optional<Destination> place = co_await destinations->fetchById(id);
        // If this object was destroyed during a fetch, nothing is touched.
        if (!self)
            co_return;
        if (place)
            items.append(*place);
    }
    // One replace at the end, so the view never shows a half-built list; ids not found are left
    // out.
    m_items->replace(items);
    setLoading(false);
}

void FavoritesScreenState::setLoading(bool loading)
{
    assignAndNotify(this, m_loading, loading, &FavoritesScreenState::loadingChanged);
}
