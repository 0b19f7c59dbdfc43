#pragma once

#include "core/WaitClock.h"
#include "services/MapPoint.h"
#include "services/RouteResult.h"
#include "services/TransportMode.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Routes between points from the OSRM routing server (ServiceAddresses::routingBaseUrl()), through an
// HTTP client of its own: no token, 10 s to connect and 10 s to receive.
class DirectionsService
{
public:
    // The route through `points` in order, start first; none for fewer than two points or on any failure
    // (no answer in time, error status, an answer that does not read). Never throws. The time limits run
    // on `clock`.
    static QCoro::Task<std::optional<RouteResult>> fetchRoute(QList<MapPoint> points, TransportMode mode,
                                                              WaitClock& clock = WaitClock::system());

    // "{longitude},{latitude}" per point, joined by ";", each number in its shortest exact form.
    static QString coordinateText(const QList<MapPoint>& points);
};
