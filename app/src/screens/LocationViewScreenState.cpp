/*
 * Holds the inputs of the shared point screen (language, target point, transport mode) and the
 * result of one routing load, and turns them into QML values through RoutePresentation. load() and
 * chooseMode() start loadAsync(), which asks LocationService for the device's position, then asks
 * DirectionsService for a route from there to the target, and stores both. Every setter and every
 * step of a load emits the single presentationChanged signal, so QML re-reads all the bound
 * properties together.
 */
#include "screens/LocationViewScreenState.h"

#include "core/AppStrings.h"
#include "screens/RoutePresentation.h"
#include "services/DirectionsService.h"
#include "services/LocationService.h"

#include <QPointer>

LocationViewScreenState::LocationViewScreenState(QObject* parent) : QObject(parent)
{
}

AppStrings LocationViewScreenState::strings() const
{
    // Built anew on each call from the current code, so every text follows setLanguageCode at
    // once.
    return AppStrings(m_languageCode);
}

void LocationViewScreenState::setLanguageCode(const QString& code)
{
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    Q_EMIT presentationChanged();
}

void LocationViewScreenState::setLatitude(double latitude)
{
    // Changing the target only notifies; the route is fetched again only by load() or
    // chooseMode().
    if (latitude == m_latitude)
        return;
    m_latitude = latitude;
    Q_EMIT presentationChanged();
}

void LocationViewScreenState::setLongitude(double longitude)
{
    if (longitude == m_longitude)
        return;
    m_longitude = longitude;
    Q_EMIT presentationChanged();
}

QString LocationViewScreenState::errorText() const
{
    switch (m_failure) {
    case Failure::NoPosition:
        return strings().sharedPointNoPosition();
    case Failure::NoRoute:
        return strings().sharedPointNoRoute();
    case Failure::None:
        break;
    }
    return {};
}

QString LocationViewScreenState::mode() const
{
    return TransportModes::key(m_mode);
}

QVariantList LocationViewScreenState::modes() const
{
    return RoutePresentation::modeChoices(strings());
}

QVariant LocationViewScreenState::position() const
{
    return RoutePresentation::point(m_position);
}

QVariantList LocationViewScreenState::routeLine() const
{
    return RoutePresentation::line(m_route);
}

QString LocationViewScreenState::summary() const
{
    if (!m_route)
        return {};
    return m_route->distanceLabel() + QStringLiteral(" · ") + m_route->durationLabel();
}

void LocationViewScreenState::load()
{
    loadAsync();
}

void LocationViewScreenState::chooseMode(const QString& key)
{
    const std::optional<TransportMode> mode = TransportModes::fromKey(key);
    // An unknown key, or the mode already in use, changes nothing and starts no load.
    if (!mode || *mode == m_mode)
        return;
    m_mode = *mode;
    loadAsync();
}

QCoro::Task<> LocationViewScreenState::loadAsync()
{
    QPointer<LocationViewScreenState> self(this);
    // Each load takes a new number. A load that resumes after a later one has started finds m_load
    // changed and drops its result: load 1 still waiting when chooseMode starts load 2 ends
    // without touching anything.
    const int load = ++m_load;
    m_loading = true;
    m_failure = Failure::None;
    Q_EMIT presentationChanged();

    const std::optional<QGeoCoordinate> position = co_await LocationService::getCurrentPosition();
    // self is null if the object was destroyed during the wait, so no member is touched.
    if (!self || load != m_load)
        co_return;
    // The load stops before routing, and the failure is shown as the NoPosition error text.
    if (!position) {
        m_loading = false;
        m_failure = Failure::NoPosition;
        Q_EMIT presentationChanged();
        co_return;
    }

    const QList<MapPoint> points{MapPoint::of(position->latitude(), position->longitude()),
                                 MapPoint::of(m_latitude, m_longitude)};
    std::optional<RouteResult> route = co_await DirectionsService::fetchRoute(points, m_mode);
    if (!self || load != m_load)
        co_return;
    // The position and the route are stored only together, once the route request returns; a
    // missing route sets NoRoute.
    m_position = position;
    m_route = std::move(route);
    m_loading = false;
    m_failure = m_route ? Failure::None : Failure::NoRoute;
    Q_EMIT presentationChanged();
}
