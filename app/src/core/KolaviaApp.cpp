/*
 * Creates the auth and settings stores lazily as children of the singleton, and returns build-time
 * texts and the API addresses.
 */
#include "core/KolaviaApp.h"

#include "core/ApiConstants.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"

KolaviaApp::KolaviaApp(QObject* parent) : QObject(parent)
{
}

AuthProvider* KolaviaApp::auth()
{
    // Made on the first read and parented to this object, so Qt deletes it along with the
    // singleton; every later read returns the same store.
    if (!m_auth)
        m_auth = new AuthProvider(this);
    return m_auth;
}

SettingsProvider* KolaviaApp::settings()
{
    if (!m_settings)
        m_settings = new SettingsProvider(this);
    return m_settings;
}

QString KolaviaApp::version() const
{
    return QStringLiteral(KOLAVIA_VERSION);
}

QString KolaviaApp::baseUrl() const
{
    return ApiConstants::baseUrl();
}

QString KolaviaApp::webAppUrl() const
{
    return ApiConstants::webAppUrl();
}

QString KolaviaApp::communityUrl() const
{
    return QStringLiteral(KOLAVIA_COMMUNITY_URL);
}
