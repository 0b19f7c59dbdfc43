#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AuthProvider;
class DestinationProvider;
class FavoritesProvider;
class QJSEngine;
class QQmlEngine;
class LiveConnection;
class Navigator;
class SessionLifecycle;
class SettingsProvider;

// The root of the interface, the QML singleton `App`: one per QML engine, owning the long-lived stores.
// Each store is made on first read and destroyed with the engine; the session store comes with the
// SessionLifecycle that loads and empties the others at sign-in and sign-out. Creating the singleton
// also gives its engine the image provider of network pictures.
class KolaviaApp : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("providers/AuthProvider.h")
    Q_MOC_INCLUDE("providers/DestinationProvider.h")
    Q_MOC_INCLUDE("providers/FavoritesProvider.h")
    Q_MOC_INCLUDE("providers/SettingsProvider.h")
    Q_MOC_INCLUDE("root/Navigator.h")
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

    Q_PROPERTY(AuthProvider* auth READ auth CONSTANT)
    Q_PROPERTY(SettingsProvider* settings READ settings CONSTANT)
    Q_PROPERTY(DestinationProvider* destinations READ destinations CONSTANT)
    Q_PROPERTY(FavoritesProvider* favorites READ favorites CONSTANT)
    Q_PROPERTY(Navigator* navigator READ navigator CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(QString webAppUrl READ webAppUrl CONSTANT)
    Q_PROPERTY(QString communityUrl READ communityUrl CONSTANT)
    // The avatar picker's table in its order: maps of key, emoji, labelFr and labelEn.
    Q_PROPERTY(QVariantList avatars READ avatars CONSTANT)

public:
    // QML makes the singleton through create(); a default constructor would take precedence over it.
    explicit KolaviaApp(QObject* parent);
    static KolaviaApp* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    AuthProvider* auth();
    SettingsProvider* settings();
    DestinationProvider* destinations();
    FavoritesProvider* favorites();
    Navigator* navigator();
    // The live socket of the signed-in run.
    LiveConnection* live();
    QString version() const;
    QString baseUrl() const;
    QString webAppUrl() const;
    QString communityUrl() const;
    static QVariantList avatars();
    // The web app's links to one place and to one itinerary, as shared with other people.
    Q_INVOKABLE QString destinationLink(const QString& id) const;
    Q_INVOKABLE QString itineraryLink(const QString& id) const;

private:
    AuthProvider* m_auth = nullptr;
    SettingsProvider* m_settings = nullptr;
    DestinationProvider* m_destinations = nullptr;
    FavoritesProvider* m_favorites = nullptr;
    Navigator* m_navigator = nullptr;
    SessionLifecycle* m_session = nullptr;
    // The engine that made this singleton: its bindings are translated again when Qt's texts change.
    QPointer<QQmlEngine> m_engine;
};
