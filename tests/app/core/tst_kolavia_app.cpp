// The QML face of the client core: the App singleton, its stores and the screen state types, reached
// the way the views reach them.
#include "CoreTest.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the Kolavia QML plugin into the test binary so that the import Kolavia line in each
// component below can be resolved; without it every create call returns null.
Q_IMPORT_QML_PLUGIN(KolaviaPlugin)

class TestKolaviaApp : public QObject
{
    Q_OBJECT

    std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& body)
    {
        // Each call builds its own component on the caller's engine, so a test's objects,
        // singletons and image providers belong to that engine alone.
        QQmlComponent component(&engine);
        // The body holds property declarations and functions that become members of a plain
        // QtObject. The empty URL gives the component no base location, so modules are found only
        // through the import paths the caller added.
        component.setData("import QtQml\nimport Kolavia\nQtObject {\n" + body + "\n}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        // A component that fails to compile or create gives a null object. Its errors are printed
        // here, and the caller's QVERIFY(object) then fails with the QML error in the log.
        if (!object)
            qWarning().noquote() << component.errorString();
        return object;
    }

private Q_SLOTS:
    // The base address ends in a slash, but baseUrl is later expected without it and webAppUrl as
    // that base plus app/, so the trailing slash must be dropped once and not doubled.
    void initTestCase() { CoreTest::useBackend(QStringLiteral("https://api.kolavia.test/")); }
    // QtTest calls this before every test function. appExposesItsStores switches the language to
    // English, yet later tests still expect French texts, so they depend on this reset.
    void init() { CoreTest::startClean(); }

    // Reads the App singleton's stores and helpers the way a view does, through QML bindings. It
    // then checks that bound texts re-evaluate when the language changes.
    void appExposesItsStores()
    {
        QQmlEngine engine;
        // Modules compiled into resources sit under this resource prefix; without it the engine
        // cannot find the Kolavia module.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The key named delete is read with brackets. sameStore compares each store with itself,
        // so a property that handed out a new object on every read would make it false.
        const auto object = create(engine, R"(
            property string message: App.settings.s.loadingMessage
            property string remove: App.settings.s["delete"]
            property bool sameStore: App.settings === App.settings && App.auth === App.auth
            property bool signedIn: App.auth.signedIn
            property string emoji: App.auth.avatarEmoji
            property string version: App.version
            property string baseUrl: App.baseUrl
            property string webAppUrl: App.webAppUrl
            property string community: App.communityUrl
            property string link: App.destinationLink("d-42")
            property string tripLink: App.itineraryLink("i-7")
            property string avatarKeys: App.avatars.map(a => a.key).join(" ")
            property var lastAvatar: App.avatars[5]
            property string lastAvatarText: [lastAvatar.emoji, lastAvatar.labelFr, lastAvatar.labelEn].join("|")
            property string found: App.settings.s.placesFound(3)
            function english() { App.settings.toggleLanguage() })");
        QVERIFY(object);
        QCOMPARE(object->property("message").toString(), QStringLiteral("En route vers Yaoundé…"));
        QCOMPARE(object->property("remove").toString(), QStringLiteral("Supprimer"));
        // True only if App.settings and App.auth return the same object on every read.
        QVERIFY(object->property("sameStore").toBool());
        QVERIFY(!object->property("signedIn").toBool());
        QVERIFY(object->property("emoji").toString().isEmpty());
        QCOMPARE(object->property("version").toString(), QStringLiteral("1.0.0"));
        QCOMPARE(object->property("baseUrl").toString(), QStringLiteral("https://api.kolavia.test"));
        QCOMPARE(object->property("webAppUrl").toString(), QStringLiteral("https://api.kolavia.test/app/"));
        QCOMPARE(object->property("community").toString(), QStringLiteral(KOLAVIA_COMMUNITY_URL));
        QCOMPARE(object->property("link").toString(), QStringLiteral("https://api.kolavia.test/app/#/d/d-42"));
        QCOMPARE(object->property("tripLink").toString(), QStringLiteral("https://api.kolavia.test/app/#/i/i-7"));
        // Six avatars, in order; index 5, read as lastAvatar, is the last one, controller.
        QCOMPARE(object->property("avatarKeys").toString(), QStringLiteral("boy girl lion car bike controller"));
        QCOMPARE(object->property("lastAvatarText").toString(), QStringLiteral("🎮|Manette|Game controller"));
        // placesFound is a function of the texts object. Called with 3, it gives the French plural
        // form by default.
        QCOMPARE(object->property("found").toString(), QStringLiteral("3 lieux trouvés"));
        // Runs the QML function english, which toggles the language once from the French default
        // to English.
        QMetaObject::invokeMethod(object.get(), "english");
        QCOMPARE(object->property("message").toString(), QStringLiteral("On the way to Yaoundé…"));
        // A bound parameterised text follows the language too.
        QCOMPARE(object->property("found").toString(), QStringLiteral("3 places found"));
    }

    // Creates the screen state types from QML, as the views declare them, wired to App's stores.
    // It then drives the boot and login states by their invokable methods.
    void screenStatesAreCreatedInQml()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // minimumDuration is set to 0 so that boot's start is not held back by a minimum display
        // time, keeping the QTRY wait short. The email abc is set so that submit has an invalid
        // address to reject.
        const auto object = create(engine, R"(
            property BootstrapState boot: BootstrapState { auth: App.auth; settings: App.settings; minimumDuration: 0 }
            property LoginScreenState login: LoginScreenState { auth: App.auth; settings: App.settings; email: "abc" }
            property RegisterScreenState register: RegisterScreenState { settings: App.settings }
            property OnboardingScreenState onboarding: OnboardingScreenState {}
            property string screen: boot.screen
            property string emailError: login.emailError
            property bool obscure: login.obscure
            property int interestCount: register.interestKeys.length
            property string firstIcon: onboarding.slides[0].icon
            property int pages: onboarding.pageCount)");
        QVERIFY(object);
        // Before start is called, the boot state shows the loading screen.
        QCOMPARE(object->property("screen").toString(), QStringLiteral("loading"));
        QVERIFY(object->property("obscure").toBool());
        QCOMPARE(object->property("interestCount").toInt(), 16);
        QCOMPARE(object->property("firstIcon").toString(), QStringLiteral("explore"));
        QCOMPARE(object->property("pages").toInt(), 3);

        QObject* boot = object->property("boot").value<QObject*>();
        QMetaObject::invokeMethod(boot, "start");
        // start completes later, on the event loop, so the screen is polled. With no one signed in
        // after the clean start, boot moves to onboarding.
        QTRY_COMPARE(object->property("screen").toString(), QStringLiteral("onboarding"));
        QMetaObject::invokeMethod(boot, "onboardingFinished");
        // Unlike start, onboardingFinished changes the screen at once, with no wait.
        QCOMPARE(object->property("screen").toString(), QStringLiteral("login"));

        QObject* login = object->property("login").value<QObject*>();
        QMetaObject::invokeMethod(login, "submit");
        // submit validates the email abc and sets the French error text, since the language is
        // back to French after the reset.
        QCOMPARE(object->property("emailError").toString(), QStringLiteral("Entrez un email valide"));
    }

    // Checks that the catalogue stores, the helper singletons and the screen types that use them
    // can be reached from QML. Their starting values are what a view sees before any data loads.
    void catalogueTypesAreReachedFromQml()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Share.shareRequested is connected before shareText is called in Component.onCompleted.
        // shared is read right after creation, so the signal must be delivered synchronously.
        const auto object = create(engine, R"(
            property bool sameStores: App.destinations === App.destinations && App.favorites === App.favorites
            property bool offline: App.destinations.isOffline
            property bool filtersActive: App.destinations.filtersActive
            property var maxDistance: App.destinations.maxDistanceKm
            property string banner: App.destinations.offlineBannerText("en")
            property string error: App.destinations.errorText("fr")
            property int favoriteCount: App.favorites.count
            property bool included: App.favorites.ids.includes("x")
            property int categories: Categories.keys.length
            property int categoryCount: Categories.count
            property string fallbackIcon: Categories.icon("zoo")
            property string museumLabel: Categories.label("museum", "fr")
            property string distance: Location.formatKm(0.5)
            property string emoji: Avatars.emojiFor("girl")
            property string shared
            property FavoritesScreenState favoritesScreen: FavoritesScreenState {
                destinations: App.destinations
                favorites: App.favorites
            }
            property bool screenLoading: favoritesScreen.loading
            property SearchFiltersState filters: SearchFiltersState { destinations: App.destinations }
            property string endText: filters.priceEndText
            property NetworkImageLoader image: NetworkImageLoader {}
            property string imageStatus: image.status
            Component.onCompleted: {
                Share.shareRequested.connect(function(text) { shared = text })
                Share.shareText("Va voir")
            })");
        QVERIFY(object);
        QVERIFY(object->property("sameStores").toBool());
        QVERIFY(!object->property("offline").toBool());
        QVERIFY(!object->property("filtersActive").toBool());
        // With no distance limit set, maxDistanceKm gives an invalid variant, not a number.
        QVERIFY(!object->property("maxDistance").isValid());
        QCOMPARE(object->property("banner").toString(), QStringLiteral("Offline mode"));
        // Before any load has failed, errorText gives an empty string.
        QVERIFY(object->property("error").toString().isEmpty());
        QCOMPARE(object->property("favoriteCount").toInt(), 0);
        QVERIFY(!object->property("included").toBool());
        QCOMPARE(object->property("categories").toInt(), 18);
        QCOMPARE(object->property("categoryCount").toInt(), 18);
        // An unknown category, zoo, falls back to the generic place icon.
        QCOMPARE(object->property("fallbackIcon").toString(), QStringLiteral("place"));
        QCOMPARE(object->property("museumLabel").toString(), QStringLiteral("Musées"));
        // Half a kilometre is shown in metres.
        QCOMPARE(object->property("distance").toString(), QStringLiteral("500 m"));
        QCOMPARE(object->property("emoji").toString(), QStringLiteral("👧"));
        QCOMPARE(object->property("shared").toString(), QStringLiteral("Va voir"));
        // The favourites screen reports loading when it has just been created.
        QVERIFY(object->property("screenLoading").toBool());
        QCOMPARE(object->property("endText").toString(), QStringLiteral("50 000+ FCFA"));
        // A loader given no source reports failed.
        QCOMPARE(object->property("imageStatus").toString(), QStringLiteral("failed"));
        // Loading the module also registers the netcache image provider on this engine.
        QVERIFY(engine.imageProvider(QStringLiteral("netcache")));
    }
};

// Unlike the GUI-less main of the other tests, this creates the application object QtTest picks
// for a GUI-linked test, which QML image loading runs under.
QTEST_MAIN(TestKolaviaApp)
#include "tst_kolavia_app.moc"
