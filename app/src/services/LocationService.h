#pragma once

#include "core/DeleteLater.h"
#include "core/WaitClock.h"

#include <QCoroTask>
#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The geometry of the system and one reading of the device position. The QML singleton `Location`
// offers the distance text; C++ uses the static functions.
class LocationService : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Location)
    QML_SINGLETON

public:
    explicit LocationService(QObject* parent = nullptr);

    // Great-circle distance in km, on a sphere of radius 6371 km.
    static double haversineKm(double lat1, double lng1, double lat2, double lng2);
    // Initial bearing from point 1 to point 2, degrees clockwise from north, in [0, 360).
    static double bearingBetween(double lat1, double lng1, double lat2, double lng2);
    // "850 m" below 1 km, "12.3 km" from 1 km up (and for a value that is not a number).
    Q_INVOKABLE static QString formatKm(double km);

    // One position of medium accuracy within 8 s; none when there is no position source, the user
    // refused, or the time ran out. Shows nothing: each caller says why it has no position. The source
    // is the platform's, or the NMEA log file or serial device named by KOLAVIA_NMEA_SOURCE. The time
    // limit runs on `clock`.
    static QCoro::Task<std::optional<QGeoCoordinate>> getCurrentPosition(WaitClock& clock = WaitClock::system());
    // A source of position updates, chosen as for getCurrentPosition; null when there is none.
    static std::unique_ptr<QGeoPositionInfoSource, DeleteLater> positionSource();
};
