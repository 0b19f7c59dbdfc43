/*
 * Turns the markers, the user's position and the last reported camera into camera moves for the
 * page, each a method name with MapLibre options. initial, fit, tiltSwitch and clusterExpansion
 * each pick a target and zoom, then view() and move() shape them the same way. labelWidth feeds
 * sidePadding, so a fitted box leaves room for the labels. The functions keep no state: the last
 * camera comes in as an optional View.
 */
#include "widgets/Map3DCamera.h"

#include "widgets/Map3DAnnotations.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace Map3DCamera {

namespace {

QJsonArray lngLat(const QGeoCoordinate& point)
{
    return {point.longitude(), point.latitude()};
}

QGeoCoordinate firstTarget(const QList<Map3DStop>& stops, const QGeoCoordinate& user)
{
    // Markers are taken in list order, and the first valid one wins. The result is never invalid,
    // since the default coordinates end the chain.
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

// The left and right padding of a fitted box: room for half the widest label beside its marker.
double sidePadding(const QList<Map3DStop>& stops)
{
    // Only the labels of stops with a valid position count, because the others draw no marker.
    double widest = 0;
    for (const Map3DStop& stop : stops) {
        if (stop.position.isValid())
            widest = std::max(widest, labelWidth(stop.label));
    }
    // For example, a widest label of 100 px gives ceil(50) + 12 = 62. With no label, 12 is raised
    // to 48, and 300 px is capped at 120.
    return std::clamp(std::ceil(widest / 2) + labelMargin, fitPadding, maxLabelPadding);
}

}   // namespace

double labelWidth(const QString& label)
{
    double ems = 0;
    // Graphemes make a character built from several code units count as one letter or one emoji.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, label);
    qsizetype start = 0;
    // toNextBoundary() returns -1 past the end, which ends the loop. Each step measures the
    // cluster from `start` to `end`.
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        // Colour emoji lie beyond the first plane or carry the emoji presentation selector.
        const QString cluster = label.mid(start, end - start);
        const bool emoji = cluster.front().isHighSurrogate() || cluster.contains(QChar(0xfe0f));
        ems += emoji ? emojiWidthEm : letterWidthEm;
        start = end;
    }
    // For example, "Café" is 4 letters: 4 × 0.7 = 2.8 em, which is 36.4 px at size 13.
    return ems * Map3DAnnotations::labelSize;
}

QJsonObject initial(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted)
{
    return move("jumpTo", view(firstTarget(stops, user), initialZoom, 0, tilted));
}

std::optional<QJsonObject> fit(const QList<Map3DStop>& stops, const QGeoCoordinate& user, bool tilted,
                               int bottomInset)
{
    // The box covers the drawn markers and the user's position, if any.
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

    // Each axis is searched on its own, so the box corners can come from different points.
    const auto [south, north] = std::minmax_element(shown.cbegin(), shown.cend(), [](const auto& a, const auto& b) {
        return a.latitude() < b.latitude();
    });
    const auto [west, east] = std::minmax_element(shown.cbegin(), shown.cend(), [](const auto& a, const auto& b) {
        return a.longitude() < b.longitude();
    });
    // A negative `bottomInset` counts as 0. An inset of 80 gives a bottom padding of 128.
    const double sides = sidePadding(stops);
    const QJsonObject padding{{QStringLiteral("top"), fitPadding},
                              {QStringLiteral("right"), sides},
                              {QStringLiteral("bottom"), fitPadding + std::max(bottomInset, 0)},
                              {QStringLiteral("left"), sides}};
    // `maxZoom` at focusZoom stops points that lie close together, or coincide, from zooming in
    // any further.
    QJsonObject fitted = move("fitBounds", {{QStringLiteral("padding"), padding},
                                            {QStringLiteral("maxZoom"), focusZoom},
                                            {QStringLiteral("bearing"), 0},
                                            {QStringLiteral("pitch"), tilted ? tiltedPitch : 0.0}});
    // The bounds sit beside `options`, not inside them, as [[west, south], [east, north]].
    fitted.insert(QStringLiteral("bounds"), QJsonArray{QJsonArray{west->longitude(), south->latitude()},
                                                       QJsonArray{east->longitude(), north->latitude()}});
    return fitted;
}

QJsonObject tiltSwitch(const std::optional<View>& reported, const QList<Map3DStop>& stops,
                       const QGeoCoordinate& user, bool tilted)
{
    // The reported view is used only when its target is valid.
    if (reported && reported->target.isValid())
        return move("easeTo", view(reported->target, reported->zoom, reported->bearing, tilted));
    return move("easeTo", view(firstTarget(stops, user), focusZoom, 0, tilted));
}

std::optional<QJsonObject> clusterExpansion(const QGeoCoordinate& centre, double expansionZoom,
                                            const std::optional<View>& reported, bool tilted)
{
    // A NaN, infinite or negative zoom, or an invalid centre, gives no move.
    if (!centre.isValid() || !std::isfinite(expansionZoom) || expansionZoom < 0)
        return std::nullopt;
    const double bearing = reported ? reported->bearing : 0;
    // The zoom is capped, so 22 becomes 20. Without a reported view, the bearing is 0.
    return move("easeTo", view(centre, std::min(expansionZoom, maxZoom), bearing, tilted));
}

}   // namespace Map3DCamera
