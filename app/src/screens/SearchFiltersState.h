#pragma once

#include "providers/DestinationProvider.h"

#include <QCoroTask>
#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The filters sheet: a private copy of the price range, the radius and the open-now switch, handed to
// the catalogue on apply() or reset(). The distance filter always starts off; the price range, the radius
// and the open-now switch start from the catalogue (init()).
class SearchFiltersState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(DestinationProvider* destinations READ destinations WRITE setDestinations NOTIFY changed)
    Q_PROPERTY(double priceStart READ priceStart WRITE setPriceStart NOTIFY changed)
    Q_PROPERTY(double priceEnd READ priceEnd WRITE setPriceEnd NOTIFY changed)
    Q_PROPERTY(bool openNow READ openNow WRITE setOpenNow NOTIFY changed)
    Q_PROPERTY(QVariant maxKm READ maxKmForQml NOTIFY changed)   // undefined: none
    Q_PROPERTY(bool distanceEnabled READ distanceEnabled NOTIFY changed)
    Q_PROPERTY(bool locating READ locating NOTIFY changed)
    Q_PROPERTY(QString priceStartValue READ priceStartValue NOTIFY changed)
    Q_PROPERTY(QString priceEndValue READ priceEndValue NOTIFY changed)
    Q_PROPERTY(QString priceStartText READ priceStartText NOTIFY changed)
    Q_PROPERTY(QString priceEndText READ priceEndText NOTIFY changed)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY changed)

public:
    using PositionSource = std::function<QCoro::Task<std::optional<QGeoCoordinate>>()>;

    explicit SearchFiltersState(QObject* parent = nullptr);

    DestinationProvider* destinations() const { return m_destinations; }
    void setDestinations(DestinationProvider* destinations);
    double priceStart() const { return m_priceStart; }
    void setPriceStart(double price);
    double priceEnd() const { return m_priceEnd; }
    void setPriceEnd(double price);
    bool openNow() const { return m_openNow; }
    void setOpenNow(bool openNow);
    std::optional<double> maxKm() const { return m_maxKm; }
    bool distanceEnabled() const { return m_distanceEnabled; }
    bool locating() const { return m_locating; }
    // The slider's value labels, digits grouped: "12 000", "50 000+" at the top of the range.
    QString priceStartValue() const;
    QString priceEndValue() const;
    QString priceStartText() const;
    QString priceEndText() const;
    // The radius slider's value (5 km while there is no radius) as a distance text.
    QString distanceText() const;

    // Where the device position comes from; LocationService by default.
    void setPositionSource(PositionSource source);

    Q_INVOKABLE void init();
    Q_INVOKABLE void setMaxKm(double km);
    Q_INVOKABLE void enableDistanceFilter();
    QCoro::Task<> enableDistanceFilterAsync();
    Q_INVOKABLE void apply();
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();
    void positionUnavailable();
    void done();   // after apply() and reset(): the sheet closes

private:
    QVariant maxKmForQml() const { return m_maxKm ? QVariant(*m_maxKm) : QVariant(); }

    QPointer<DestinationProvider> m_destinations;
    double m_priceStart = 0;
    double m_priceEnd;
    std::optional<double> m_maxKm;
    bool m_distanceEnabled = false;
    bool m_locating = false;
    bool m_openNow = false;
    PositionSource m_positionSource;
};
