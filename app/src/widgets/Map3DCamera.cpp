#include "widgets/Map3DCamera.h"

#include <QJsonArray>

#include <algorithm>

namespace Map3DCamera {

namespace {

QJsonArray lngLat(const QGeoCoordinate& point)
{
    return {point.longitude(), point.latitude()};
}

QGeoCoordinate firstTarget(const QList<Map3DStop>& stops, const QGeoCoordinate& user)
{
    for (const Map3DStop& stop : stops) {
        if (stop.position.isValid())
            return stop.position;
    }
    return user.isValid() ? user : QGeoCoordinate(defaultLatitude, defaultLongitude);
}

QJsonObject view(const QGeoCoordinate& target, double zoom, double bearing, bool tilted)
{
    return {{QStringLiteral("center"), lngLat(target)},
            {QStringLiteral("zoom"), zoom},
            {QStringLiteral("bearing"), bearing},
            {QStringLiteral("pitch"), tilted ? tiltedPitch : 0.0}};
}

QJsonObject move(const char* method, const QJsonObject& options)
{
    return {{QStringLiteral("method"), QString::fromLatin1(method)}, {QStringLiteral("options"), options}};
}

}   // namespace

QJsonObject initial(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted)
{
    return move("jumpTo", view(firstTarget(stops, user), initialZoom, 0, tilted));
}

std::optional<QJsonObject> fit(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted,
                               int bottomInset)
{
    QList<QGeoCoordinate> shown;
    for (const Map3DStop& stop : stops) {
        if (stop.position.isValid())
            shown << stop.position;
    }
    if (user.isValid())
        shown << user;
    if (shown.isEmpty())
        return std::nullopt;
    if (shown.size() == 1)
        return move("easeTo", view(shown.first(), focusZoom, 0, tilted));

    const auto [south, north] = std::minmax_element(shown.cbegin(), shown.cend(), [](const auto& a, const auto& b) {
        return a.latitude() < b.latitude();
    });
    const auto [west, east] = std::minmax_element(shown.cbegin(), shown.cend(), [](const auto& a, const auto& b) {
        return a.longitude() < b.longitude();
    });
    const QJsonObject padding{{QStringLiteral("top"), fitPadding},
                              {QStringLiteral("right"), fitPadding},
                              {QStringLiteral("bottom"), fitPadding + std::max(bottomInset, 0)},
                              {QStringLiteral("left"), fitPadding}};
    QJsonObject fitted = move("fitBounds", {{QStringLiteral("padding"), padding},
                                            {QStringLiteral("maxZoom"), focusZoom},
                                            {QStringLiteral("bearing"), 0},
                                            {QStringLiteral("pitch"), tilted ? tiltedPitch : 0.0}});
    fitted.insert(QStringLiteral("bounds"), QJsonArray{QJsonArray{west->longitude(), south->latitude()},
                                                       QJsonArray{east->longitude(), north->latitude()}});
    return fitted;
}

QJsonObject tiltSwitch(const std::optional<View>& reported, const QList<Map3DStop>& stops,
                       const QGeoCoordinate& user, bool tilted)
{
    if (reported && reported->target.isValid())
        return move("easeTo", view(reported->target, reported->zoom, reported->bearing, tilted));
    return move("easeTo", view(firstTarget(stops, user), focusZoom, 0, tilted));
}

}   // namespace Map3DCamera
