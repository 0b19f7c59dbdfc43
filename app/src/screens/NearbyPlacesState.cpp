/*
 * Fetches from the backend the places near m_destinationId. fromJson parses them into a list plus
 * a distance per id, and tiles() turns them into maps for QML. After a successful load the new
 * list replaces the old one and is passed to the DestinationProvider's keep().
 */
#include "screens/NearbyPlacesState.h"

#include "core/ApiClient.h"
#include "core/AppConstants.h"
#include "core/NotifyingAssign.h"
#include "models/ParseError.h"
#include "services/LocationService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

NearbyPlacesState::NearbyPlacesState(QObject* parent) : QObject(parent) {}

void NearbyPlacesState::setDestinationId(const QString& id)
{
    assignAndNotify(this, m_destinationId, id, &NearbyPlacesState::destinationIdChanged);
}

void NearbyPlacesState::setDestinations(DestinationProvider* destinations)
{
    assignAndNotify(this, m_destinations, destinations, &NearbyPlacesState::destinationsChanged);
}

QVariantList NearbyPlacesState::tiles() const
{
    QVariantList tiles;
    for (const Destination& place : m_nearby.items) {
        // A place with no entry in distances shows a distance of 0.0.
        const QString distance = LocationService::formatKm(m_nearby.distances.value(place.id, 0.0));
        tiles.append(QVariantMap{
            {QStringLiteral("placeId"), place.id},
            {QStringLiteral("name"), place.name},
            {QStringLiteral("imageUrl"), place.imageUrl()},
            {QStringLiteral("subtitle"), QStringLiteral("%1 · %2").arg(distance, place.quartier)},
        });
    }
    return tiles;
}

std::optional<NearbyPlacesState::Nearby> NearbyPlacesState::fromJson(const QJsonValue& answer)
{
    // A missing or non-array "results" fails the whole answer, and so does any bad entry below:
    // one failure discards every place already read.
    const QJsonValue results = answer.toObject().value(QLatin1String("results"));
    if (!results.isArray())
        return std::nullopt;
    Nearby nearby;
    for (const QJsonValue& result : results.toArray()) {
        // distance_km is read before the entry is checked to be an object; for a non-object the
        // value is undefined, which isDouble also rejects.
        const QJsonValue distance = result.toObject().value(QLatin1String("distance_km"));
        if (!result.isObject() || !distance.isDouble())
            return std::nullopt;
        try {
            Destination place = Destination::fromJson(result.toObject());
            // Distances are keyed by id, so two results with the same id keep the later distance
            // while both stay in items.
            nearby.distances.insert(place.id, distance.toDouble());
            nearby.items.append(std::move(place));
        } catch (const ParseError&) {
            return std::nullopt;
        }
    }
    return nearby;
}

void NearbyPlacesState::load()
{
    loadAsync();
}

QCoro::Task<> NearbyPlacesState::loadAsync()
{
    QPointer<NearbyPlacesState> self(this);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(AppConstants::nearbyLimit));
    // max_km is sent with one decimal, so a value of 5 becomes "5.0".
    query.addQueryItem(QStringLiteral("max_km"), QString::number(AppConstants::nearbyMaxKm, 'f', 1));
    std::optional<Nearby> nearby;
    try {
        const ApiResponse answer = co_await ApiClient::instance().get(
            QStringLiteral("/destinations/%1/nearby").arg(QString::fromLatin1(QUrl::toPercentEncoding(m_destinationId))),
            query);
        nearby = fromJson(answer.body);
    } catch (...) {
    }
    if (!self)
        co_return;
    // loading turns false after any load, even a failed one; itemsChanged then refreshes loading
    // and tiles together.
    m_loading = false;
    if (nearby) {
        m_nearby = std::move(*nearby);
        if (m_destinations)
            m_destinations->keep(m_nearby.items);
    }
    Q_EMIT itemsChanged();
}
