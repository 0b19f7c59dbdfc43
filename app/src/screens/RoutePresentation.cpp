/*
 * Converts route data into plain QVariant lists and maps that QML can read: the transport mode
 * choices, a route's line, its numbered steps and a single position. The functions keep no state;
 * a missing route yields an empty list.
 */
#include "screens/RoutePresentation.h"

#include "core/AppStrings.h"
#include "services/TransportMode.h"

#include <QVariantMap>

namespace RoutePresentation {

QVariantList modeChoices(const AppStrings& strings)
{
    QVariantList choices;
    // One {value, label, icon} entry per mode, in the order TransportModes::all gives.
    for (const TransportMode mode : TransportModes::all())
        choices.append(QVariantMap{{QStringLiteral("value"), TransportModes::key(mode)},
                                   {QStringLiteral("label"), TransportModes::label(mode, strings)},
                                   {QStringLiteral("icon"), TransportModes::icon(mode)}});
    return choices;
}

QVariantList line(const std::optional<RouteResult>& route)
{
    QVariantList points;
    if (!route)
        return points;
    for (const MapPoint& point : route->coordinates())
        points.append(QVariantMap{{QStringLiteral("latitude"), point.latitude},
                                  {QStringLiteral("longitude"), point.longitude}});
    return points;
}

QVariantList steps(const std::optional<RouteResult>& route, const AppStrings& strings)
{
    QVariantList rows;
    if (!route)
        return rows;
    // Steps are numbered from 1 in route order, so three steps get the numbers 1, 2 and 3.
    int number = 0;
    for (const RouteStep& step : route->steps())
        rows.append(QVariantMap{{QStringLiteral("number"), ++number},
                                {QStringLiteral("instruction"), step.instruction(strings)},
                                {QStringLiteral("distanceLabel"), step.distanceLabel()}});
    return rows;
}

QVariant point(const std::optional<QGeoCoordinate>& position)
{
    // A missing position gives a null QVariant, so QML sees null rather than an empty map.
    if (!position)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("latitude"), position->latitude()},
                       {QStringLiteral("longitude"), position->longitude()}};
}

}   // namespace RoutePresentation
