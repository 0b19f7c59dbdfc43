/*
 * Fetches a route from the routing server. It builds the URL from the transport mode and the
 * points, asks for full GeoJSON geometry with steps, and reads the JSON answer into a RouteResult.
 * The HTTP client is created once, with the routing time limit, and is parented to the application
 * object.
 */
#include "services/DirectionsService.h"

#include "core/AppConstants.h"
#include "core/DecimalText.h"
#include "core/ServiceAddresses.h"
#include "services/OutsideServiceClient.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrlQuery>

namespace {

OutsideServiceClient& routingClient()
{
    // Created on first use, which needs the application object to exist already; it is deleted
    // along with that object.
    static OutsideServiceClient* const client =
        new OutsideServiceClient(AppConstants::routingTimeout, QCoreApplication::instance());
    return *client;
}

QUrl routeUrl(const QList<MapPoint>& points, TransportMode mode)
{
    // The mode picks both the server path and the profile, and the points end the path longitude
    // first, for example .../2.35,48.85;2.29,48.86 for two points.
    QUrl url(ServiceAddresses::routingBaseUrl() + QStringLiteral("/routed-") + TransportModes::serviceWord(mode)
             + QStringLiteral("/route/v1/") + TransportModes::profileWord(mode) + QLatin1Char('/')
             + DirectionsService::coordinateText(points));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("overview"), QStringLiteral("full"));
    query.addQueryItem(QStringLiteral("geometries"), QStringLiteral("geojson"));
    query.addQueryItem(QStringLiteral("steps"), QStringLiteral("true"));
    url.setQuery(query);
    return url;
}

}   // namespace

QCoro::Task<std::optional<RouteResult>> DirectionsService::fetchRoute(QList<MapPoint> points, TransportMode mode,
                                                                      WaitClock& clock)
{
    // Fewer than two points cannot make a route, so no request is sent.
    if (points.size() < 2)
        co_return std::nullopt;
    const std::optional<QJsonDocument> answer = co_await routingClient().getJson(routeUrl(points, mode), clock);
    // No answer, or a JSON array instead of an object, gives no route.
    if (!answer || !answer->isObject())
        co_return std::nullopt;
    co_return RouteResult::fromOsrmAnswer(answer->object());
}

QString DirectionsService::coordinateText(const QList<MapPoint>& points)
{
    QStringList pairs;
    for (const MapPoint& point : points)
        pairs.append(DecimalText::shortest(point.longitude) + QLatin1Char(',') + DecimalText::shortest(point.latitude));
    return pairs.join(QLatin1Char(';'));
}
