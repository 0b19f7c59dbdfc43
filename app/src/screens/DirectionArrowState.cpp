/*
 * Computes the direction from a start position to a target for an on-screen arrow and a turn hint.
 * Each change of start, target or compass heading calls update(). update() takes the bearing
 * between the two points and subtracts the heading when there is one. It stores that angle along
 * with a running turn count that follows the shortest way round. hint() and hintIcon() sort the
 * angle into straight, U-turn, left or right, and both return empty without a usable start.
 */
#include "screens/DirectionArrowState.h"

#include "core/AppStrings.h"
#include "services/LocationService.h"

#include <QCompass>
#include <QVariantMap>

#include <cmath>

namespace {

double positiveModulo(double value, double modulus)
{
    const double rest = std::fmod(value, modulus);
    // fmod keeps the sign of the value, so a negative rest is lifted into range: -30 becomes 330.
    return rest < 0 ? rest + modulus : rest;
}

}   // namespace

DirectionArrowState::DirectionArrowState(QObject* parent) : QObject(parent)
{
    // Listens for the arrow's whole life when the platform has a compass; without one the arrow keeps
    // to the bearing and says it is approximate.
    if (QSensor::sensorsForType(QCompass::sensorType).isEmpty())
        return;
    m_compass = new QCompass(this);
    connect(m_compass, &QCompass::readingChanged, this, [this] {
        if (const QCompassReading* reading = m_compass->reading())
            setHeading(reading->azimuth());
    });
    m_compass->start();
}

DirectionArrowState::Hint DirectionArrowState::hintFor(double angle)
{
    const double a = positiveModulo(angle, 360);
    // Straight covers 20° on either side of ahead, and U-turn covers 20° on either side of behind.
    // Example: 90 gives Right, 270 gives Left and 350 gives Straight.
    if (a < 20 || a > 340)
        return Hint::Straight;
    if (a >= 160 && a <= 200)
        return Hint::Uturn;
    return a >= 180 ? Hint::Left : Hint::Right;
}

double DirectionArrowState::turnStep(double previous, double angle)
{
    // The shortest signed difference as a fraction of a turn. From 350 to 10: 10 - 350 + 180 =
    // -160, which wraps to 200, minus 180 gives 20, and 20/360 ≈ 0.056 rather than -340/360.
    return (positiveModulo(angle - previous + 180, 360) - 180) / 360;
}

void DirectionArrowState::setLanguageCode(const QString& code)
{
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    Q_EMIT languageCodeChanged();
    // The hint text depends on the language, so the arrow's derived values are re-announced.
    Q_EMIT arrowChanged();
}

void DirectionArrowState::setStart(const QVariant& start)
{
    if (start == m_start)
        return;
    m_start = start;
    Q_EMIT startChanged();
    update();
}

void DirectionArrowState::setTargetLatitude(double latitude)
{
    if (latitude == m_targetLatitude)
        return;
    m_targetLatitude = latitude;
    Q_EMIT targetChanged();
    update();
}

void DirectionArrowState::setTargetLongitude(double longitude)
{
    if (longitude == m_targetLongitude)
        return;
    m_targetLongitude = longitude;
    Q_EMIT targetChanged();
    update();
}

void DirectionArrowState::setHeading(double degrees)
{
    // There is no equality check, so every compass reading runs update() and emits arrowChanged.
    m_heading = degrees;
    update();
}

QString DirectionArrowState::hint() const
{
    if (!m_angle)
        return {};
    const AppStrings strings(m_languageCode);
    switch (hintFor(*m_angle)) {
    case Hint::Straight:
        return strings.arrowStraight();
    case Hint::Uturn:
        return strings.arrowUturn();
    case Hint::Left:
        return strings.arrowLeft();
    case Hint::Right:
        return strings.arrowRight();
    }
    return {};
}

QString DirectionArrowState::hintIcon() const
{
    if (!m_angle)
        return {};
    switch (hintFor(*m_angle)) {
    case Hint::Straight:
        return QStringLiteral("straight");
    case Hint::Uturn:
        return QStringLiteral("u_turn_left");
    case Hint::Left:
        return QStringLiteral("turn_left");
    case Hint::Right:
        return QStringLiteral("turn_right");
    }
    return {};
}

void DirectionArrowState::update()
{
    const QVariantMap start = m_start.toMap();
    // A start missing either key clears the angle, which leaves the hint and its icon empty.
    if (!start.contains(QStringLiteral("latitude")) || !start.contains(QStringLiteral("longitude"))) {
        if (m_angle) {
            m_angle.reset();
            Q_EMIT arrowChanged();
        }
        return;
    }
    double angle = LocationService::bearingBetween(start.value(QStringLiteral("latitude")).toDouble(),
                                                   start.value(QStringLiteral("longitude")).toDouble(),
                                                   m_targetLatitude, m_targetLongitude);
    if (m_heading)
        angle -= *m_heading;
    // Accumulates steps rather than storing angle/360, so the count moves on smoothly across
    // 0°/360° instead of jumping back by a whole turn. The first angle starts the count at
    // angle/360.
    m_turns = m_angle ? m_turns + turnStep(*m_angle, angle) : angle / 360;
    m_angle = angle;
    Q_EMIT arrowChanged();
}
