#pragma once

#include "core/DeleteLater.h"
#include "services/RouteResult.h"
#include "services/TransportMode.h"

#include <QCoroTask>
#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppStrings;

// The directions screen: a route from the device's position to one place in the chosen mode, the
// straight-line distance when no route can be had, and the position kept current while the screen is
// open (without asking for a new route).
class DirectionsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY presentationChanged)
    Q_PROPERTY(QString destinationName READ destinationName WRITE setDestinationName NOTIFY presentationChanged)
    Q_PROPERTY(double destinationLatitude READ destinationLatitude WRITE setDestinationLatitude NOTIFY presentationChanged)
    Q_PROPERTY(double destinationLongitude READ destinationLongitude WRITE setDestinationLongitude NOTIFY presentationChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY progressChanged)
    Q_PROPERTY(bool rerouting READ rerouting NOTIFY progressChanged)
    // The position message once no position could be had; empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY presentationChanged)
    // "walk", "bike" or "car".
    Q_PROPERTY(QString mode READ mode NOTIFY presentationChanged)
    Q_PROPERTY(QVariantList modes READ modes NOTIFY presentationChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged)
    // {latitude, longitude} or null.
    Q_PROPERTY(QVariant position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool hasRoute READ hasRoute NOTIFY presentationChanged)
    Q_PROPERTY(QVariantList routeLine READ routeLine NOTIFY presentationChanged)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY presentationChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY presentationChanged)
    Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY presentationChanged)
    // The straight-line banner's text while there is a position but no route; empty otherwise.
    Q_PROPERTY(QString straightLineText READ straightLineText NOTIFY straightLineChanged)
    // "Départ : Marché central" once the person chose where they start; empty with the device's position.
    Q_PROPERTY(QString startText READ startText NOTIFY presentationChanged)

public:
    explicit DirectionsScreenState(QObject* parent = nullptr);
    ~DirectionsScreenState() override;

    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& code);
    QString destinationName() const { return m_destinationName; }
    void setDestinationName(const QString& name);
    double destinationLatitude() const { return m_destinationLatitude; }
    void setDestinationLatitude(double latitude);
    double destinationLongitude() const { return m_destinationLongitude; }
    void setDestinationLongitude(double longitude);

    bool loading() const { return m_loading; }
    bool rerouting() const { return m_rerouting; }
    QString errorText() const;
    QString mode() const;
    QVariantList modes() const;
    QString title() const;
    QVariant position() const;
    bool hasRoute() const { return m_route.has_value(); }
    QVariantList routeLine() const;
    QVariantList steps() const;
    QString summary() const;
    QString modeIcon() const;
    QString straightLineText() const;
    QString startText() const;

    // On opening and on "Réessayer": the position, then the route from it.
    Q_INVOKABLE void load();
    // A new route from the known position in that mode; only the mode changes when it is the current
    // one or no position is known.
    Q_INVOKABLE void chooseMode(const QString& key);
    // Without a position: the route starts there instead, as if the device were there. An empty name
    // stands for a point tapped on the map. The device's position no longer moves it.
    Q_INVOKABLE void startFrom(double latitude, double longitude, const QString& name);
    // The routing server could not be reached: the same route asked again.
    Q_INVOKABLE void retryRoute();

    QCoro::Task<> loadAsync();
    QCoro::Task<> startFromAsync(QGeoCoordinate start, QString name);

Q_SIGNALS:
    void progressChanged();
    void positionChanged();
    void presentationChanged();
    void straightLineChanged();

private:
    QCoro::Task<> rerouteAsync();
    void followPosition();
    void setProgress(bool loading, bool rerouting);
    void notifyPresentation();
    QList<MapPoint> routePoints(const QGeoCoordinate& from) const;
    AppStrings strings() const;

    QString m_languageCode = QStringLiteral("fr");
    QString m_destinationName;
    double m_destinationLatitude = 0;
    double m_destinationLongitude = 0;

    bool m_loading = true;
    bool m_rerouting = false;
    bool m_noPosition = false;
    TransportMode m_mode = TransportMode::Walk;
    std::optional<QGeoCoordinate> m_position;
    // Set when the person chose the start (a place's name, or empty for a tapped point).
    std::optional<QString> m_startName;
    std::optional<RouteResult> m_route;
    // Only the answer to the latest route request is shown.
    int m_routeRequest = 0;
    std::unique_ptr<QGeoPositionInfoSource, DeleteLater> m_positionUpdates;
};
