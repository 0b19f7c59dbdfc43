#include "services/LocationService.h"

#include "core/AppConstants.h"

#include <QCoroTimer>
#include <QGeoPositionInfoSource>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double earthDiameterKm = 12742;

double radians(double degrees)
{
    return degrees * pi / 180;
}

struct DeleteLater
{
    void operator()(QObject* object) const { object->deleteLater(); }
};

}   // namespace

LocationService::LocationService(QObject* parent) : QObject(parent)
{
}

double LocationService::haversineKm(double lat1, double lng1, double lat2, double lng2)
{
    const double phi1 = radians(lat1);
    const double phi2 = radians(lat2);
    const double halfDeltaPhi = (phi2 - phi1) / 2;
    const double halfDeltaLambda = (radians(lng2) - radians(lng1)) / 2;
    const double a = std::sin(halfDeltaPhi) * std::sin(halfDeltaPhi)
                     + std::cos(phi1) * std::cos(phi2) * std::sin(halfDeltaLambda) * std::sin(halfDeltaLambda);
    return earthDiameterKm * std::asin(std::sqrt(a));
}

double LocationService::bearingBetween(double lat1, double lng1, double lat2, double lng2)
{
    const double phi1 = radians(lat1);
    const double phi2 = radians(lat2);
    const double deltaLambda = radians(lng2) - radians(lng1);
    const double theta = std::atan2(std::sin(deltaLambda) * std::cos(phi2),
                                    std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda));
    const double bearing = std::fmod(theta * 180 / pi + 360, 360);
    // fmod of a value just under 0 after adding 360 can round up to 360 itself.
    return bearing >= 360 ? 0 : bearing;
}

QString LocationService::formatKm(double km)
{
    if (std::isnan(km) || km >= 1)
        return QString::number(km, 'f', 1) + QStringLiteral(" km");
    return QString::number(std::llround(km * 1000)) + QStringLiteral(" m");
}

QCoro::Task<std::optional<QGeoCoordinate>> LocationService::getCurrentPosition()
{
    const std::unique_ptr<QGeoPositionInfoSource, DeleteLater> source(
        QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source || source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods)
        co_return std::nullopt;
    if (source->error() != QGeoPositionInfoSource::NoError)
        co_return std::nullopt;

    // Street-level accuracy is what the place screens need; satellites would only make it slower.
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);

    // Ends at the first answer or error; the source promises one within the limit, and a little more
    // guards against a source that never answers at all.
    const auto timeout = AppConstants::positionTimeout;
    QTimer done;
    done.setSingleShot(true);
    done.start(timeout + std::chrono::seconds(1));
    std::optional<QGeoCoordinate> position;
    QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, &done,
                     [&position, &done](const QGeoPositionInfo& info) {
                         if (info.isValid())
                             position = info.coordinate();
                         done.start(0);
                     });
    QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, &done,
                     [&done](QGeoPositionInfoSource::Error) { done.start(0); });
    source->requestUpdate(int(timeout.count()));
    co_await done;
    co_return position;
}
