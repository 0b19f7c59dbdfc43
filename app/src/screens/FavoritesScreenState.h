#pragma once

#include "models/Destination.h"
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

    Q_PROPERTY(DestinationProvider* destinations READ destinations WRITE setDestinations NOTIFY changed)
    Q_PROPERTY(FavoritesProvider* favorites READ favorites WRITE setFavorites NOTIFY changed)
    Q_PROPERTY(QVariantList items READ itemsForQml NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit FavoritesScreenState(QObject* parent = nullptr);

    DestinationProvider* destinations() const { return m_destinations; }
    void setDestinations(DestinationProvider* destinations);
    FavoritesProvider* favorites() const { return m_favorites; }
    void setFavorites(FavoritesProvider* favorites);
    const QList<Destination>& items() const { return m_items; }
    bool loading() const { return m_loading; }

    QCoro::Task<> loadAsync();
    Q_INVOKABLE void load();

Q_SIGNALS:
    void changed();

private:
    QVariantList itemsForQml() const;

    QPointer<DestinationProvider> m_destinations;
    QPointer<FavoritesProvider> m_favorites;
    QList<Destination> m_items;
    bool m_loading = true;
};
