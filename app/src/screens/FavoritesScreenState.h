#pragma once

#include "models/Destination.h"
#include "models/DestinationListModel.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The favourites screen: the favourite places, fetched one after the other in the order of the ids,
// leaving out those the catalogue no longer has. The list is made on load() only; later toggles do not
// change it.
class FavoritesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(DestinationProvider* destinations READ destinations WRITE setDestinations NOTIFY destinationsChanged)
    Q_PROPERTY(FavoritesProvider* favorites READ favorites WRITE setFavorites NOTIFY favoritesChanged)
    Q_PROPERTY(DestinationListModel* items READ itemsModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit FavoritesScreenState(QObject* parent = nullptr);

    DestinationProvider* destinations() const { return m_destinations; }
    void setDestinations(DestinationProvider* destinations);
    FavoritesProvider* favorites() const { return m_favorites; }
    void setFavorites(FavoritesProvider* favorites);
    const QList<Destination>& items() const { return m_items->items(); }
    DestinationListModel* itemsModel() const { return m_items; }
    bool loading() const { return m_loading; }

    QCoro::Task<> loadAsync();
    Q_INVOKABLE void load();

Q_SIGNALS:
    void destinationsChanged();
    void favoritesChanged();
    void loadingChanged();

private:
    void setLoading(bool loading);

    QPointer<DestinationProvider> m_destinations;
    QPointer<FavoritesProvider> m_favorites;
    DestinationListModel* m_items;
    bool m_loading = true;
};
