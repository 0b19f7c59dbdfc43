#pragma once

#include "models/Destination.h"
#include "providers/DestinationProvider.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The places near one place, nearest first as the backend sends them, each with its distance. The
// places it reads are handed to the catalogue store, which every page opened from here reads.
class NearbyPlacesState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString destinationId READ destinationId WRITE setDestinationId NOTIFY destinationIdChanged)
    Q_PROPERTY(DestinationProvider* destinations READ destinations WRITE setDestinations NOTIFY destinationsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY itemsChanged)
    // {placeId, name, imageUrl, subtitle ("{distance} · {quartier}")}, in the order received.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY itemsChanged)

public:
    struct Nearby
    {
        QList<Destination> items;
        QHash<QString, double> distances;   // km, by destination id
    };

    explicit NearbyPlacesState(QObject* parent = nullptr);

    QString destinationId() const { return m_destinationId; }
    void setDestinationId(const QString& id);
    DestinationProvider* destinations() const { return m_destinations; }
    void setDestinations(DestinationProvider* destinations);
    bool loading() const { return m_loading; }
    const QList<Destination>& items() const { return m_nearby.items; }
    QVariantList tiles() const;

    // None when the answer does not read, also when one result lacks a numeric `distance_km`.
    static std::optional<Nearby> fromJson(const QJsonValue& answer);

    Q_INVOKABLE void load();
    QCoro::Task<> loadAsync();

Q_SIGNALS:
    void destinationIdChanged();
    void destinationsChanged();
    void itemsChanged();

private:
    QString m_destinationId;
    QPointer<DestinationProvider> m_destinations;
    bool m_loading = true;
    Nearby m_nearby;
};
