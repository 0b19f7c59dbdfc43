/*
 * Holds the directions screen's state and turns it into the texts and point lists the view binds
 * to. load() runs loadAsync, which asks for the device's position, then for a route from it to the
 * destination, and then follows later positions without asking for a new route; startFrom() puts a
 * chosen point in place of the position and stops following the device. Each route request
 * increments m_routeRequest and drops its answer when a newer request began or the object was
 * destroyed during the wait. notifyPresentation emits presentationChanged and straightLineChanged
 * together; progress and position have their own signals.
 */
#include "screens/DirectionsScreenState.h"

#include "core/AppStrings.h"
#include "screens/RoutePresentation.h"
#include "services/DirectionsService.h"
#include "services/LocationService.h"

#include <QPointer>

DirectionsScreenState::DirectionsScreenState(QObject* parent) : QObject(parent)
{
}

DirectionsScreenState::~DirectionsScreenState() = default;

AppStrings DirectionsScreenState::strings() const
{
    // Built from m_languageCode on each call, so a language change shows in every text at the next
    // read.
    return AppStrings(m_languageCode);
}

void DirectionsScreenState::setLanguageCode(const QString& code)
{
    // An equal value returns early, so a binding that writes the same value again emits nothing.
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    notifyPresentation();
}

void DirectionsScreenState::setDestinationName(const QString& name)
{
    if (name == m_destinationName)
        return;
    m_destinationName = name;
    notifyPresentation();
}

void DirectionsScreenState::setDestinationLatitude(double latitude)
{
    if (latitude == m_destinationLatitude)
        return;
    m_destinationLatitude = latitude;
    notifyPresentation();
}

void DirectionsScreenState::setDestinationLongitude(double longitude)
{
    if (longitude == m_destinationLongitude)
        return;
    m_destinationLongitude = longitude;
    notifyPresentation();
}

QString DirectionsScreenState::errorText() const
{
    // m_noPosition is set only by loadAsync when no position came back, and is cleared when the
    // next load or startFrom begins.
    return m_noPosition ? strings().directionsNoPosition() : QString();
}

QString DirectionsScreenState::mode() const
{
    return TransportModes::key(m_mode);
}

QVariantList DirectionsScreenState::modes() const
{
    return RoutePresentation::modeChoices(strings());
}

QString DirectionsScreenState::title() const
{
    return strings().directionsTitle(m_destinationName);
}

QVariant DirectionsScreenState::position() const
{
    return RoutePresentation::point(m_position);
}

// Without a route, the straight line from the start to the place, as the banner's distance measures it.
QVariantList DirectionsScreenState::routeLine() const
{
    // Only while idle: during a first load or a reroute without a route, RoutePresentation::line
    // gets the empty route instead of this two-point line.
    if (!m_route && m_position && !m_loading && !m_rerouting) {
        return {RoutePresentation::point(m_position),
                RoutePresentation::point(QGeoCoordinate(m_destinationLatitude, m_destinationLongitude))};
    }
    return RoutePresentation::line(m_route);
}

QVariantList DirectionsScreenState::steps() const
{
    return RoutePresentation::steps(m_route, strings());
}

QString DirectionsScreenState::summary() const
{
    if (!m_route)
        return {};
    const AppStrings texts = strings();
    // The mode's label is lower-cased so that it reads inside the summary sentence.
    return texts.routeSummary(TransportModes::label(m_mode, texts).toLower(), m_route->distanceLabel(),
                              m_route->durationLabel());
}

QString DirectionsScreenState::modeIcon() const
{
    return TransportModes::icon(m_mode);
}

QString DirectionsScreenState::straightLineText() const
{
    // Computed from the current position, so each update from followPosition, which emits
    // straightLineChanged, moves the distance.
    if (m_route || !m_position)
        return {};
    const double km = LocationService::haversineKm(m_position->latitude(), m_position->longitude(),
                                                   m_destinationLatitude, m_destinationLongitude);
    return strings().straightLineOnly(LocationService::formatKm(km));
}

QString DirectionsScreenState::startText() const
{
    if (!m_startName)
        return {};
    const AppStrings texts = strings();
    // An empty name marks a point tapped on the map and gets the generic text; no name at all (the
    // device's position) gave the empty string above.
    return texts.directionsStart(m_startName->isEmpty() ? texts.startPointOnMap() : *m_startName);
}

QList<MapPoint> DirectionsScreenState::routePoints(const QGeoCoordinate& from) const
{
    // Always two points, start first, destination second.
    return {MapPoint::of(from.latitude(), from.longitude()), MapPoint::of(m_destinationLatitude, m_destinationLongitude)};
}

void DirectionsScreenState::notifyPresentation()
{
    // Both signals, because the straight-line text also depends on the destination and the route,
    // which change here.
    Q_EMIT presentationChanged();
    Q_EMIT straightLineChanged();
}

void DirectionsScreenState::load()
{
    // The task is not kept; loadAsync checks its QPointer and the request number itself each time
    // it resumes.
    loadAsync();
}

void DirectionsScreenState::chooseMode(const QString& key)
{
    const std::optional<TransportMode> mode = TransportModes::fromKey(key);
    // An unknown key or the mode already chosen changes nothing.
    if (!mode || *mode == m_mode)
        return;
    m_mode = *mode;
    notifyPresentation();
    // During a load no reroute starts; loadAsync sees the changed mode when its route arrives and
    // reroutes then.
    if (m_position && !m_loading)
        rerouteAsync();
}

void DirectionsScreenState::startFrom(double latitude, double longitude, const QString& name)
{
    const QGeoCoordinate start(latitude, longitude);
    // An invalid coordinate, such as latitude 91, is ignored.
    if (start.isValid())
        startFromAsync(start, name);
}

void DirectionsScreenState::retryRoute()
{
    // Only when a position is known and no request is running.
    if (m_position && !m_loading && !m_rerouting)
        rerouteAsync();
}

void DirectionsScreenState::setProgress(bool loading, bool rerouting)
{
    // Emits only when either flag changes.
    if (loading == m_loading && rerouting == m_rerouting)
        return;
    m_loading = loading;
    m_rerouting = rerouting;
    Q_EMIT progressChanged();
}

QCoro::Task<> DirectionsScreenState::loadAsync()
{
    QPointer<DirectionsScreenState> self(this);
    // Any later load, startFrom or reroute increments the counter, and this request's answer is
    // then dropped.
    const int request = ++m_routeRequest;
    m_noPosition = false;
    // The start is the device's position again, so startText becomes empty.
    m_startName.reset();
    setProgress(true, false);
    notifyPresentation();

    const std::optional<QGeoCoordinate> position = co_await LocationService::getCurrentPosition();
    // The object may be gone or a newer request may have started while the position was awaited.
    if (!self || request != m_routeRequest)
        co_return;
    if (!position) {
        m_noPosition = true;
        setProgress(false, false);
        notifyPresentation();
        co_return;
    }

    // Kept so that the check below can tell whether the mode changed while the route was fetched.
    const TransportMode mode = m_mode;
    std::optional<RouteResult> route = co_await DirectionsService::fetchRoute(routePoints(*position), mode);
    if (!self || request != m_routeRequest)
        co_return;
    // The position is stored only once the route has come back, so the view gets both at once.
    m_position = position;
    m_route = std::move(route);
    setProgress(false, false);
    Q_EMIT positionChanged();
    notifyPresentation();
    // Follows the device only after a first successful position; later calls return early.
    followPosition();
    // The mode was changed while this route was on its way: the view shows the one chosen last.
    if (mode != m_mode)
        rerouteAsync();
}

QCoro::Task<> DirectionsScreenState::startFromAsync(QGeoCoordinate start, QString name)
{
    QPointer<DirectionsScreenState> self(this);
    const int request = ++m_routeRequest;
    // Dropping the position source stops device updates from overwriting the chosen start.
    m_positionUpdates.reset();
    m_noPosition = false;
    m_startName = name;
    m_position = start;
    // Cleared so that the route from the previous start is not shown from the new one.
    m_route.reset();
    setProgress(true, false);
    Q_EMIT positionChanged();
    notifyPresentation();

    std::optional<RouteResult> route = co_await DirectionsService::fetchRoute(routePoints(start), m_mode);
    if (!self || request != m_routeRequest)
        co_return;
    m_route = std::move(route);
    setProgress(false, false);
    notifyPresentation();
}

QCoro::Task<> DirectionsScreenState::rerouteAsync()
{
    QPointer<DirectionsScreenState> self(this);
    const int request = ++m_routeRequest;
    // loading stays false: the current route stays on screen while the new one is fetched.
    setProgress(false, true);
    // Callers ensure m_position is set before this dereference; the mode read is the one current
    // now.
    std::optional<RouteResult> route = co_await DirectionsService::fetchRoute(routePoints(*m_position), m_mode);
    if (!self || request != m_routeRequest)
        co_return;
    m_route = std::move(route);
    setProgress(false, false);
    notifyPresentation();
}

void DirectionsScreenState::followPosition()
{
    // Only one position source is ever created while it lives.
    if (m_positionUpdates)
        return;
    m_positionUpdates = LocationService::positionSource();
    // Without a source from the platform, the position stays the one found at load.
    if (!m_positionUpdates)
        return;
    connect(m_positionUpdates.get(), &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& info) {
                // Invalid fixes and an unchanged coordinate emit nothing; a move never asks for a
                // new route.
                if (!info.isValid() || (m_position && *m_position == info.coordinate()))
                    return;
                m_position = info.coordinate();
                Q_EMIT positionChanged();
                Q_EMIT straightLineChanged();
            });
    m_positionUpdates->startUpdates();
}
