/*
 * Builds the App singleton and hands out its stores, each made on the first call of its getter and
 * parented to the singleton. auth() also builds the SessionLifecycle, whose constructor asks for
 * the destinations and favourites stores, so the session store brings those up too. The remaining
 * getters pass on fixed values from ApiConstants and build macros.
 */
#include "root/KolaviaApp.h"

#include "core/ApiConstants.h"
#include "core/AppConstants.h"
#include "core/QtTranslations.h"
#include "core/Avatars.h"
#include "root/Navigator.h"
#include "root/SessionLifecycle.h"
#include "services/LiveConnection.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "providers/SettingsProvider.h"
#include "services/NetworkImageProvider.h"

#include <QQmlEngine>

KolaviaApp::KolaviaApp(QObject* parent) : QObject(parent)
{
}

KolaviaApp* KolaviaApp::create(QQmlEngine* engine, QJSEngine*)
{
    const QString provider = QString::fromLatin1(AppConstants::imageProviderId);
    // The provider is added only when the engine has none under this id, so a second create() on
    // the same engine keeps the first.
    if (engine && !engine->imageProvider(provider))
        engine->addImageProvider(provider, new NetworkImageProvider);
    auto* app = new KolaviaApp(nullptr);
    app->m_engine = engine;
    return app;
}

AuthProvider* KolaviaApp::auth()
{
    if (!m_auth) {
        // m_auth is set before the lifecycle is built because its constructor calls auth() again;
        // set after, that call would build a second store.
        m_auth = new AuthProvider(this);
        m_session = new SessionLifecycle(*this);
        // Sign-outs an earlier run could not tell the backend of.
        m_auth->resumeRevocations();
    }
    return m_auth;
}

SettingsProvider* KolaviaApp::settings()
{
    if (!m_settings) {
        m_settings = new SettingsProvider(this);
        // The standard dialogs (the photo picker) speak the app's language too, from the first one.
        QtTranslations::use(m_settings->languageCode());
        connect(m_settings, &SettingsProvider::languageCodeChanged, this, [this] {
            QtTranslations::use(m_settings->languageCode());
            // m_engine is a QPointer, so a destroyed engine is skipped.
            if (m_engine)
                m_engine->retranslate();
        });
    }
    return m_settings;
}

Navigator* KolaviaApp::navigator()
{
    // destinations() makes the catalogue store if nothing asked for it before, so the navigator
    // always gets one.
    if (!m_navigator)
        m_navigator = new Navigator(destinations(), this);
    return m_navigator;
}

DestinationProvider* KolaviaApp::destinations()
{
    if (!m_destinations) {
        m_destinations = new DestinationProvider(this);
        // The places' texts and the reasons of the recommendations are written by the backend in the
        // language asked for: both are asked again, the search with its own text and filters.
        connect(settings(), &SettingsProvider::languageCodeChanged, m_destinations, [this] {
            // m_auth is read directly rather than through auth(), so a session store never made
            // counts as signed out and is not created here.
            if (!m_auth || !m_auth->signedIn())
                return;
            m_destinations->search(m_destinations->sameSearch());
            m_destinations->loadRecommendations();
        });
    }
    return m_destinations;
}

FavoritesProvider* KolaviaApp::favorites()
{
    if (!m_favorites)
        m_favorites = new FavoritesProvider(this);
    return m_favorites;
}

LiveConnection* KolaviaApp::live()
{
    // Called for its side effect of building the lifecycle that owns the socket, so m_session is
    // set on the next line.
    auth();
    return m_session->live();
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

QString KolaviaApp::destinationLink(const QString& id) const
{
    return ApiConstants::destinationLink(id);
}

QString KolaviaApp::itineraryLink(const QString& id) const
{
    return ApiConstants::itineraryLink(id);
}

QVariantList KolaviaApp::avatars()
{
    QVariantList table;
    // One map per option in avatarOptions() order; the bytes are read as UTF-8, which the emoji
    // need.
    for (const AvatarOption& option : avatarOptions()) {
        table.append(QVariantMap{
            {QStringLiteral("key"), QString::fromUtf8(option.key)},
            {QStringLiteral("emoji"), QString::fromUtf8(option.emoji)},
            {QStringLiteral("labelFr"), QString::fromUtf8(option.labelFr)},
            {QStringLiteral("labelEn"), QString::fromUtf8(option.labelEn)},
        });
    }
    return table;
}

QString KolaviaApp::communityUrl() const
{
    return QStringLiteral(KOLAVIA_COMMUNITY_URL);
}
