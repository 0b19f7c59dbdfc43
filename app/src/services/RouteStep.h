#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class AppStrings;

// One manoeuvre of a route: what to do there and how far it goes on. The instruction is written in the
// language asked for, from the manoeuvre the routing server gave.
class RouteStep
{
public:
    // From one element of an OSRM leg's `steps` (its `maneuver`, `name` and `distance`); none when one
    // of them has the wrong type.
    static std::optional<RouteStep> fromOsrmStep(const QJsonObject& step);

    QString instruction(const AppStrings& strings) const;
    double distanceMeters() const { return m_distanceMeters; }
    QString distanceLabel() const;

private:
    QString m_type;       // "continue" when the server gave none
    QString m_modifier;   // empty when the server gave none
    QString m_road;       // trimmed; empty when the server gave none
    double m_distanceMeters = 0;
};
