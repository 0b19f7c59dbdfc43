import QtQuick
import QtQuick.Controls
import Kolavia

// The root page: the loader while the start-up sequence runs, then its first screen (onboarding,
// login or home) as this page's own content.
Page {
    id: page
    readonly property var appWindow: ApplicationWindow.window

    objectName: "bootstrapPage"
    background: Rectangle { color: AppTheme.background }

    BootstrapState {
        id: startup
        auth: App.auth
        settings: App.settings
        waitsForLoaderFrame: true
    }

    Component.onCompleted: startup.start()

    // The loader's minimum time counts from when it is first seen.
    Connections {
        target: page.Window.window
        enabled: startup.screen === "loading"
        function onFrameSwapped() { startup.loaderShown() }
    }

    // A favourite the backend refused, once it answers again, is undone wherever the person is: the
    // message comes from the root page, which stays below every other page of the session.
    Connections {
        target: App.favorites
        function onChangeRefused() {
            const window = page.appWindow
            if (window)
                window.showFailure(App.settings.s.favoriteRefused)
        }
    }

    Loader {
        id: content
        objectName: "bootstrapContent"
        anchors.fill: parent
        sourceComponent: {
            switch (startup.screen) {
            case "onboarding": return onboardingScreen
            case "login": return loginScreen
            case "home": return homeScreen
            default: return loadingScreen
            }
        }
    }

    // The loaded screens are made by the loader, outside this file's scope: the onboarding's end is
    // heard here.
    Connections {
        target: content.item as OnboardingScreen
        function onFinished() { startup.onboardingFinished() }
    }

    Component {
        id: loadingScreen

        Item {
            objectName: "loadingScreen"

            GlobeCarLoader {
                anchors.centerIn: parent
                size: 120
                message: App.settings.s.loadingMessage
            }
        }
    }

    Component {
        id: onboardingScreen

        OnboardingScreen { }
    }

    Component {
        id: loginScreen

        LoginScreen { }
    }

    Component {
        id: homeScreen

        HomeScreen { }
    }
}
