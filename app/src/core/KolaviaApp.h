#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthProvider;
class SettingsProvider;

// The root of the interface, the QML singleton `App`: one per QML engine, owning the long-lived stores.
// Each store is made on first read and destroyed with the engine.
class KolaviaApp : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("providers/AuthProvider.h")
    Q_MOC_INCLUDE("providers/SettingsProvider.h")
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

    Q_PROPERTY(AuthProvider* auth READ auth CONSTANT)
    Q_PROPERTY(SettingsProvider* settings READ settings CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(QString webAppUrl READ webAppUrl CONSTANT)
    Q_PROPERTY(QString communityUrl READ communityUrl CONSTANT)

public:
    explicit KolaviaApp(QObject* parent = nullptr);

    AuthProvider* auth();
    SettingsProvider* settings();
    QString version() const;
    QString baseUrl() const;
    QString webAppUrl() const;
    QString communityUrl() const;

private:
    AuthProvider* m_auth = nullptr;
    SettingsProvider* m_settings = nullptr;
};
