import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kolavia

// The application window: theme, the page stack starting on the start-up view, the floating message,
// and the navigation and messages the screens ask for through ApplicationWindow.window.
ApplicationWindow {
    id: window

    // Pushed pages go on top; the first screen is the content of the root page.
    function openRegistration() { stack.push(registerPage) }
    function openSettings() { stack.push(settingsPage) }
    function openAbout() { stack.push(aboutPage) }
    function openFavorites() { stack.push(favoritesPage) }
    function openDirections(destination) { stack.push(directionsPage, { destination: destination }) }
    function openLocationView(latitude, longitude, label) {
        stack.push(locationViewPage, { latitude: latitude, longitude: longitude, label: label })
    }
    function openExploreMap() { stack.push(exploreMapPage) }
    function openQrScanner() { stack.push(qrScanPage) }
    function goBack() { if (stack.depth > 1) stack.pop() }
    // Sign-in: the home screen takes the top page.
    function enterHome() { stack.replace(stack.currentItem, homePage) }
    // Registration and sign-out leave nothing below the new screen.
    function resetToHome() { stack.replace(null, homePage) }
    function resetToLogin() { stack.replace(null, loginPage) }

    function showFailure(message) { snackBar.show(message, true) }
    function showMessage(message) { snackBar.show(message, false) }

    // True when `item` is, or lies inside, the page on top of the stack.
    function isOnTop(item) {
        for (let node = item; node; node = node.parent) {
            if (node === stack.currentItem)
                return true
        }
        return false
    }

    visible: true
    minimumWidth: AppTheme.minWindowWidth
    minimumHeight: AppTheme.minWindowHeight
    title: App.settings.s.appTitle
    color: AppTheme.background

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: AppTheme.onSurface

    // Size, position and maximised state of the last run, or a first size that suits the screen.
    WindowGeometry {
        window: window
    }

    Binding {
        target: AppTheme
        property: "mode"
        value: App.settings.themeMode
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Bootstrap { }
        focus: true
    }

    Shortcut {
        // QKeySequence's StandardKey enum comes with QtQuick at run time; the linter cannot resolve it.
        sequences: [StandardKey.Cancel, StandardKey.Back] // qmllint disable unqualified
        enabled: stack.depth > 1
        onActivated: stack.pop()
    }

    // Closing the last window ends the app, and the window keeps its size and place for the next run.
    // Ctrl+Q works on every desktop; where it is also the platform's Quit key the two match alike and
    // the shortcut reports them as ambiguous, so both signals close.
    Shortcut {
        objectName: "quitShortcut"
        sequences: [StandardKey.Quit, "Ctrl+Q"] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: window.close()
        onActivatedAmbiguously: window.close()
    }

    // A place opened from anywhere, by its id. The scanner gives way to the place it read, so going back
    // leaves the scanner.
    Connections {
        target: App.navigator
        function onPlaceRequested(id, replaceTop) {
            if (replaceTop)
                stack.replace(stack.currentItem, destinationPage, { destinationId: id })
            else
                stack.push(destinationPage, { destinationId: id })
        }
    }

    // Every screen shares through this desktop's one share sheet.
    Connections {
        target: Share
        function onShareRequested(text) { shareSheet.share(text) }
    }

    ShareSheet {
        id: shareSheet
        onCopied: window.showMessage(App.settings.s.copied)
    }

    // In the popup layer, so a message about a sheet shows over the sheet.
    SnackBar {
        id: snackBar
        parent: Overlay.overlay
        z: 1000
    }

    Component { id: homePage; HomeScreen { } }
    Component { id: loginPage; LoginScreen { } }
    Component { id: registerPage; RegisterScreen { } }
    Component { id: settingsPage; SettingsScreen { } }
    Component { id: aboutPage; AboutScreen { } }
    Component { id: favoritesPage; FavoritesScreen { } }
    Component { id: destinationPage; DestinationDetailScreen { } }
    Component { id: directionsPage; DirectionsScreen { } }
    Component { id: locationViewPage; LocationViewScreen { } }
    Component { id: exploreMapPage; ExploreMapScreen { } }
    Component { id: qrScanPage; QrScanScreen { } }
}
