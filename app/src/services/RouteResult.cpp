/*
 * Builds a RouteResult from an OSRM answer, reading only its first route: the whole line of
 * [longitude, latitude] pairs, the steps of all legs, and the total distance and duration. Parsing
 * is strict about shape. A value of the wrong type anywhere gives no result at all, never a
 * partial route. Missing or null legs, steps or step geometry count as empty.
 */
#include "services/RouteResult.h"

#include "services/RouteLabels.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

bool isMissing(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// A [longitude, latitude] pair: an array whose first two elements are numbers.
std::optional<MapPoint> pointOf(const QJsonValue& pair)
{
    const QJsonArray numbers = pair.toArray();
    // Elements after the second are ignored, and the order is swapped for MapPoint: [13.4, 52.5]
    // becomes latitude 52.5, longitude 13.4.
    if (!pair.isArray() || numbers.size() < 2 || !numbers.at(0).isDouble() || !numbers.at(1).isDouble())
        return std::nullopt;
    return MapPoint::of(numbers.at(1).toDouble(), numbers.at(0).toDouble());
}

// An array member of `object`; empty when it is missing, none when it is something else.
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Missing and null are treated alike, so "legs": null reads as no legs.
    if (isMissing(value))
        return QJsonArray();
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

std::optional<QList<MapPoint>> lineOf(const QJsonObject& route)
{
    const QJsonValue geometry = route.value(QLatin1String("geometry"));
    const QJsonValue coordinates = geometry.toObject().value(QLatin1String("coordinates"));
    // Unlike legs and steps, the route line is required: without a geometry object there is no
    // result, though an empty coordinates array gives an empty line.
    if (!geometry.isObject() || !coordinates.isArray())
        return std::nullopt;
    QList<MapPoint> line;
    for (const QJsonValue& pair : coordinates.toArray()) {
        const std::optional<MapPoint> point = pointOf(pair);
        // One bad pair rejects the whole route.
        if (!point)
            return std::nullopt;
        line.append(*point);
    }
    return line;
}

// The steps of every leg in order; a step without a line of its own is no manoeuvre and is left out.
std::optional<QList<RouteStep>> stepsOf(const QJsonObject& route)
{
    const std::optional<QJsonArray> legs = optionalArray(route, "legs");
    if (!legs)
        return std::nullopt;
    QList<RouteStep> steps;
    for (const QJsonValue& leg : *legs) {
        if (!leg.isObject())
            return std::nullopt;
        const std::optional<QJsonArray> legSteps = optionalArray(leg.toObject(), "steps");
        if (!legSteps)
            return std::nullopt;
        for (const QJsonValue& stepValue : *legSteps) {
            if (!stepValue.isObject())
                return std::nullopt;
            const QJsonObject step = stepValue.toObject();
            const QJsonValue geometry = step.value(QLatin1String("geometry"));
            // A step with null or no geometry passes here: toObject() of it is empty, so its
            // coordinates read as empty and the step is skipped below.
            if (!isMissing(geometry) && !geometry.isObject())
                return std::nullopt;
            const std::optional<QJsonArray> line = optionalArray(geometry.toObject(), "coordinates");
            if (!line)
                return std::nullopt;
            if (line->isEmpty())
                continue;
            const std::optional<RouteStep> routeStep = RouteStep::fromOsrmStep(step);
            // Only the first pair of the step's line is checked, and only once the line is known
            // to be non-empty; fromOsrmStep decides the rest of the step.
            if (!pointOf(line->first()) || !routeStep)
                return std::nullopt;
            steps.append(*routeStep);
        }
    }
    return steps;
}

}   // namespace

std::optional<RouteResult> RouteResult::fromOsrmAnswer(const QJsonObject& answer)
{
    const QJsonValue routes = answer.value(QLatin1String("routes"));
    // Only the first route is used; any alternatives after it are ignored.
    if (!routes.isArray() || routes.toArray().isEmpty() || !routes.toArray().first().isObject())
        return std::nullopt;
    const QJsonObject route = routes.toArray().first().toObject();

    std::optional<QList<MapPoint>> line = lineOf(route);
    std::optional<QList<RouteStep>> steps = stepsOf(route);
    const QJsonValue distance = route.value(QLatin1String("distance"));
    const QJsonValue duration = route.value(QLatin1String("duration"));
    // Distance and duration must be JSON numbers; a number sent as a string fails the whole
    // answer.
    if (!line || !steps || !distance.isDouble() || !duration.isDouble())
        return std::nullopt;

    RouteResult result;
    result.m_coordinates = std::move(*line);
    result.m_steps = std::move(*steps);
    result.m_distanceMeters = distance.toDouble();
    result.m_durationSeconds = duration.toDouble();
    return result;
}

QString RouteResult::distanceLabel() const
{
    return RouteLabels::distance(m_distanceMeters);
}

QString RouteResult::durationLabel() const
{
    return RouteLabels::duration(m_durationSeconds);
}
