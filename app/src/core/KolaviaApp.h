#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthProvider;
class DestinationProvider;
class FavoritesProvider;
class QJSEngine;
class QQmlEngine;
class SettingsProvider;

// The root of the interface, the QML singleton `App`: one per QML engine, owning the long-lived stores.
// Each store is made on first read and destroyed with the engine. Creating the singleton also gives its
// engine the image provider of network pictures.
class KolaviaApp : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("providers/AuthProvider.h")
    Q_MOC_INCLUDE("providers/DestinationProvider.h")
    Q_MOC_INCLUDE("providers/FavoritesProvider.h")
    Q_MOC_INCLUDE("providers/SettingsProvider.h")
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

    Q_PROPERTY(AuthProvider* auth READ auth CONSTANT)
    Q_PROPERTY(SettingsProvider* settings READ settings CONSTANT)
    Q_PROPERTY(DestinationProvider* destinations READ destinations CONSTANT)
    Q_PROPERTY(FavoritesProvider* favorites READ favorites CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(QString webAppUrl READ webAppUrl CONSTANT)
    Q_PROPERTY(QString communityUrl READ communityUrl CONSTANT)

public:
    // QML makes the singleton through create(); a default constructor would take precedence over it.
    explicit KolaviaApp(QObject* parent);
    static KolaviaApp* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    AuthProvider* auth();
    SettingsProvider* settings();
    DestinationProvider* destinations();
    FavoritesProvider* favorites();
    QString version() const;
    QString baseUrl() const;
    QString webAppUrl() const;
    QString communityUrl() const;
    // The web app's link to one place, as shared with other people.
    Q_INVOKABLE QString destinationLink(const QString& id) const;

private:
    AuthProvider* m_auth = nullptr;
    SettingsProvider* m_settings = nullptr;
    DestinationProvider* m_destinations = nullptr;
    FavoritesProvider* m_favorites = nullptr;
};
