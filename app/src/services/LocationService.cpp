#include "services/LocationService.h"

#include "core/AppConstants.h"
#include "core/DeleteLater.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QGeoPositionInfoSource>
#include <QTimer>
#include <QVariantMap>

#include <cmath>
#include <memory>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double earthDiameterKm = 12742;

double radians(double degrees)
{
    return degrees * pi / 180;
}

using PositionSource = std::unique_ptr<QGeoPositionInfoSource, DeleteLater>;

// A GPS receiver or a recorded trip instead of the platform's service, for machines without one.
constexpr char nmeaSourceVariable[] = "KOLAVIA_NMEA_SOURCE";

// Qt's NMEA reader takes "serial:<port>" for a device and a plain path for a log it reads. The path is
// made absolute so that a file name can never be taken for one of the reader's own schemes.
PositionSource createNmeaSource(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return nullptr;
    const bool device = !file.isFile() && !file.isDir();
    QVariantMap parameters;
    parameters.insert(QStringLiteral("nmea.source"),
                      device ? QStringLiteral("serial:") + path : file.absoluteFilePath());
    return PositionSource(QGeoPositionInfoSource::createSource(QStringLiteral("nmea"), parameters, nullptr));
}

// The platform's service, asked for street-level accuracy: satellites would only make it slower.
PositionSource createPlatformSource()
{
    PositionSource source(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source || source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods
        || source->error() != QGeoPositionInfoSource::NoError)
        return nullptr;
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    return source;
}

// The NMEA reader reports an unknown-source error until it has read a sentence, so unlike the
// platform's source it cannot be judged before the request; a bad log simply gives no position.
PositionSource createPositionSource()
{
    const QString nmea = qEnvironmentVariable(nmeaSourceVariable);
    return nmea.isEmpty() ? createPlatformSource() : createNmeaSource(nmea);
}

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

std::unique_ptr<QGeoPositionInfoSource, DeleteLater> LocationService::positionSource()
{
    return createPositionSource();
}

QCoro::Task<std::optional<QGeoCoordinate>> LocationService::getCurrentPosition(WaitClock& clock)
{
    const PositionSource source = createPositionSource();
    if (!source)
        co_return std::nullopt;

    // Ends at the first answer or error; the source promises one within the limit, and a little more
    // guards against a source that never answers at all. Each of these fires `done` at once; its own
    // interval only keeps it running until then.
    const auto timeout = AppConstants::positionTimeout;
    QTimer done;
    done.setSingleShot(true);
    done.start(std::chrono::hours(24));
    clock.callAfter(timeout + std::chrono::seconds(1), &done, [&done] { done.start(0); });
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
