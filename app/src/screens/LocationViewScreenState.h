#pragma once

#include "services/RouteResult.h"
#include "services/TransportMode.h"

#include <QCoroTask>
#include <QGeoCoordinate>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppStrings;

// The shared point screen: one route from the device's position to a point someone shared, by car at
// first; each other mode asks for the position and the route again.
class LocationViewScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY presentationChanged)
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY presentationChanged)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY presentationChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY presentationChanged)
    // Why there is no route (no position, or the routing server gave none); empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY presentationChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY presentationChanged)
    Q_PROPERTY(QVariantList modes READ modes NOTIFY presentationChanged)
    Q_PROPERTY(QVariant position READ position NOTIFY presentationChanged)
    Q_PROPERTY(QVariantList routeLine READ routeLine NOTIFY presentationChanged)
    // "{distance} · {duration}" of the route; empty without one.
    Q_PROPERTY(QString summary READ summary NOTIFY presentationChanged)

public:
    explicit LocationViewScreenState(QObject* parent = nullptr);

    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& code);
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude);
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude);

    bool loading() const { return m_loading; }
    QString errorText() const;
    QString mode() const;
    QVariantList modes() const;
    QVariant position() const;
    QVariantList routeLine() const;
    QString summary() const;

    Q_INVOKABLE void load();
    // Another mode loads again; the current one changes nothing.
    Q_INVOKABLE void chooseMode(const QString& key);

    QCoro::Task<> loadAsync();

Q_SIGNALS:
    void presentationChanged();

private:
    enum class Failure { None, NoPosition, NoRoute };

    AppStrings strings() const;

    QString m_languageCode = QStringLiteral("fr");
    double m_latitude = 0;
    double m_longitude = 0;
    bool m_loading = true;
    Failure m_failure = Failure::None;
    TransportMode m_mode = TransportMode::Car;
    std::optional<QGeoCoordinate> m_position;
    std::optional<RouteResult> m_route;
    // Only the latest load is shown.
    int m_load = 0;
};
