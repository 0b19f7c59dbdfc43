#pragma once

#include "services/MapPoint.h"
#include "services/RouteStep.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A route the routing server found: its line, length, travel time and manoeuvres, immutable.
class RouteResult
{
public:
    // From an OSRM route answer (its first route); none when it has no route or anything read has the
    // wrong shape.
    static std::optional<RouteResult> fromOsrmAnswer(const QJsonObject& answer);

    const QList<MapPoint>& coordinates() const { return m_coordinates; }
    double distanceMeters() const { return m_distanceMeters; }
    double durationSeconds() const { return m_durationSeconds; }
    const QList<RouteStep>& steps() const { return m_steps; }

    QString distanceLabel() const;
    QString durationLabel() const;

private:
    QList<MapPoint> m_coordinates;
    double m_distanceMeters = 0;
    double m_durationSeconds = 0;
    QList<RouteStep> m_steps;
};
