/*
 * Turns one step object of an OSRM route answer into a RouteStep, and later writes its instruction
 * in the language of whichever AppStrings is passed in. fromOsrmStep only checks JSON types and
 * fills in defaults, so instruction() can count on a type word always being set and on a modifier
 * and road that may be empty. The type then selects one AppStrings sentence, and the modifier is
 * turned into a word through a table of member-function pointers.
 */
#include "services/RouteStep.h"

#include "core/AppStrings.h"
#include "services/RouteLabels.h"

#include <QJsonValue>

#include <array>

namespace {

// Pairs an OSRM modifier word with the AppStrings getter that gives it; `text` is called on the
// AppStrings that instruction() receives, so the table itself holds no language.
struct TurnWord
{
    const char* modifier;
    QString (AppStrings::*text)() const;
};

constexpr std::array turnWords{
    TurnWord{"left", &AppStrings::turnLeft},
    TurnWord{"right", &AppStrings::turnRight},
    TurnWord{"sharp left", &AppStrings::turnSharpLeft},
    TurnWord{"sharp right", &AppStrings::turnSharpRight},
    TurnWord{"slight left", &AppStrings::turnSlightLeft},
    TurnWord{"slight right", &AppStrings::turnSlightRight},
    TurnWord{"straight", &AppStrings::turnStraight},
    TurnWord{"uturn", &AppStrings::turnUturn},
};

// A modifier the table does not know (a newer server's) goes into the sentence as it came.
QString turnText(const QString& modifier, const AppStrings& strings)
{
    for (const TurnWord& word : turnWords)
        if (modifier == QLatin1String(word.modifier))
            return (strings.*word.text)();
    return modifier;
}

// A missing member gives `fallback`; a member of another type than text gives none.
std::optional<QString> optionalText(const QJsonObject& object, const char* key, const QString& fallback = {})
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An absent key and an explicit JSON null are treated alike, as not given.
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

}   // namespace

std::optional<RouteStep> RouteStep::fromOsrmStep(const QJsonObject& step)
{
    const QJsonValue maneuverValue = step.value(QLatin1String("maneuver"));
    // A missing or null maneuver reads as an empty object, so the type falls back to "continue"
    // and the modifier to empty; only a maneuver of another JSON type rejects the step.
    if (!maneuverValue.isUndefined() && !maneuverValue.isNull() && !maneuverValue.isObject())
        return std::nullopt;
    const QJsonObject maneuver = maneuverValue.toObject();
    const std::optional<QString> type = optionalText(maneuver, "type", QStringLiteral("continue"));
    const std::optional<QString> modifier = optionalText(maneuver, "modifier");
    const std::optional<QString> road = optionalText(step, "name");
    const QJsonValue distance = step.value(QLatin1String("distance"));
    if (!type || !modifier || !road || !(distance.isUndefined() || distance.isNull() || distance.isDouble()))
        return std::nullopt;

    RouteStep result;
    result.m_type = *type;
    result.m_modifier = *modifier;
    result.m_road = road->trimmed();
    result.m_distanceMeters = distance.toDouble(0);
    return result;
}

QString RouteStep::instruction(const AppStrings& strings) const
{
    const QString road = m_road.isEmpty() ? strings.roadFallback() : m_road;
    // turnText runs for every step, but its word is used only by the turn, fork and end-of-road
    // sentences; with an empty modifier it would come back empty.
    const bool turns = !m_modifier.isEmpty();
    const QString turn = turnText(m_modifier, strings);
    if (m_type == QLatin1String("depart"))
        return strings.instructionDepart(road);
    if (m_type == QLatin1String("arrive"))
        return strings.instructionArrive();
    if (m_type == QLatin1String("roundabout") || m_type == QLatin1String("rotary"))
        return strings.instructionRoundabout(road);
    // A turn without a modifier is not treated as a turn: it falls through to the continue
    // sentence at the end.
    if (m_type == QLatin1String("turn") && turns)
        return strings.instructionTurn(turn, road);
    if (m_type == QLatin1String("merge"))
        return strings.instructionMerge(road);
    if (m_type == QLatin1String("fork"))
        return turns ? strings.instructionForkTurn(turn, road) : strings.instructionFork(road);
    if (m_type == QLatin1String("end of road") && turns)
        return strings.instructionEndOfRoad(turn, road);
    // Reached by any type not matched above, and by a turn or end of road without a modifier, so
    // every step gets a sentence with its road name.
    return strings.instructionContinue(road);
}

QString RouteStep::distanceLabel() const
{
    return RouteLabels::distance(m_distanceMeters);
}
