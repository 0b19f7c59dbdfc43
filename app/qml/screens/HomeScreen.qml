import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The signed-in user's main screen: five tabs switched by a bottom bar when narrow, by a side bar when
// wide; the drawer with the tabs and the other screens in both; the floating menu button over both.
Page {
    id: screen

    // The window's navigation and messages (see Main.qml).
    readonly property var appWindow: ApplicationWindow.window
    readonly property var strings: App.settings.s

    readonly property bool wide: width >= 760
    property int currentIndex: 0
    property bool menuHidden: false
    property bool navHidden: false
    // Counts whose stores come later read as none.
    property int unreadMessages: 0
    // Where the floating menu button rests until the user drops it elsewhere, over nothing that takes a
    // tap: when narrow, at the left edge just above the bottom bar (the action button holds the right
    // one, the cards' buttons sit on the right too); when wide, in the side bar's free space just above
    // its two last rows.
    readonly property point menuButtonRest: wide ? Qt.point(24, height - 188) : Qt.point(24, height - 152)
    // How much higher the new trip button stands than the place submission one.
    readonly property int newTripLift: 64

    readonly property var navItems: [
        { key: "explore", label: strings.navExplore, icon: "explore", selectedIcon: "explore", badge: 0 },
        { key: "forYou", label: strings.navForYou, icon: "auto_awesome", selectedIcon: "auto_awesome", badge: 0 },
        { key: "trips", label: strings.navTrips, icon: "map", selectedIcon: "map", badge: 0 },
        { key: "chat", label: App.settings.s.chat, icon: "forum", selectedIcon: "forum", badge: unreadMessages },
        { key: "profile", label: strings.navProfile, icon: "person_outline", selectedIcon: "person", badge: 0 }
    ]

    function chooseTab(index) {
        currentIndex = index
        navHidden = false
        menuHidden = false
    }

    function reactToScroll(towardEnd) {
        if (towardEnd) {
            if (!menuHidden || (!wide && !navHidden)) {
                menuHidden = true
                navHidden = !wide
            }
        } else if (menuHidden || (!wide && navHidden)) {
            menuHidden = false
            navHidden = false
        }
    }

    function openDrawer() {
        drawer.open()
    }

    function openFilters() {
        const sheet = filtersSheet.createObject(screen) as SearchFiltersSheet
        sheet.open()
    }

    function signOut() {
        App.auth.logout()
    }

    objectName: "homeScreen"
    background: Rectangle { color: AppTheme.background }

    // The stores load and empty themselves with the session (SessionLifecycle); this screen only
    // leaves once the session has ended.
    Connections {
        target: App.auth
        function onSignedInChanged() {
            if (!App.auth.signedIn && screen.appWindow)
                screen.appWindow.resetToLogin()
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        DesktopSidebar {
            Layout.fillHeight: true
            visible: screen.wide
            items: screen.navItems
            selectedIndex: screen.currentIndex
            onChosen: (index) => screen.chooseTab(index)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Loader {
                id: tab
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: [exploreTab, recommendationsTab, tripsTab, chatTab, profileTab][screen.currentIndex]
            }

            Item {
                id: navHolder
                property real shownHeight: screen.navHidden ? 0 : AppTheme.navBarHeight

                objectName: "bottomNavHolder"
                Layout.fillWidth: true
                Layout.preferredHeight: shownHeight
                Layout.maximumHeight: shownHeight
                visible: !screen.wide
                clip: true

                Behavior on shownHeight {
                    NumberAnimation { duration: AppTheme.navBarAnimationMs; easing.type: Easing.OutCubic }
                }

                BottomNavBar {
                    width: parent.width
                    height: AppTheme.navBarHeight
                    items: screen.navItems
                    currentIndex: screen.currentIndex
                    onChosen: (index) => screen.chooseTab(index)
                }
            }
        }
    }

    Connections {
        target: tab.item
        ignoreUnknownSignals: true
        function onMenuRequested() { screen.openDrawer() }
        function onUserScrolled(towardEnd) { screen.reactToScroll(towardEnd) }
        function onOpenFilters() { screen.openFilters() }
        function onSettingsRequested() { screen.appWindow.openSettings() }
        function onLogoutRequested() { screen.signOut() }
    }

    RoundActionButton {
        objectName: "submitPlaceFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: AppTheme.spacing3xl
        anchors.bottomMargin: (screen.navHidden ? 0 : AppTheme.navBarHeight) + AppTheme.spacing3xl
        visible: !screen.wide && screen.currentIndex === 0
        iconName: "add_location_alt"
        text: screen.strings.submitPlaceTitle
    }

    RoundActionButton {
        objectName: "newTripFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: AppTheme.spacing3xl
        anchors.bottomMargin: (screen.navHidden ? 0 : AppTheme.navBarHeight) + AppTheme.spacing3xl + screen.newTripLift
        visible: !screen.wide && screen.currentIndex === 2
        iconName: "add"
        text: screen.strings.newTrip
    }

    DraggableAppMenuButton {
        initialPosition: screen.menuButtonRest
        hidden: screen.menuHidden
        onTapped: appMenu.open()
    }

    Drawer {
        id: drawer
        width: 330
        height: screen.height
        edge: Qt.LeftEdge
        // Wide, the side bar lies along the left edge: only the header's menu button opens the drawer, but
        // a click outside it or Escape closes it as in the narrow layout.
        dragMargin: screen.wide ? 0 : undefined
        padding: 0
        background: null
        Overlay.modal: Rectangle { color: AppTheme.scrim }

        AppDrawer {
            anchors.fill: parent
            items: screen.navItems
            selectedIndex: screen.currentIndex
            onTabChosen: (index) => { drawer.close(); screen.chooseTab(index) }
            onSuggestChosen: drawer.close()
            onFavoritesChosen: { drawer.close(); screen.appWindow.openFavorites() }
            onNotificationsChosen: drawer.close()
            onMapChosen: { drawer.close(); screen.appWindow.openExploreMap() }
        }
    }

    AppMenuSheet {
        id: appMenu
        onCallsChosen: screen.chooseTab(3)
    }

    Component {
        id: filtersSheet
        SearchFiltersSheet { }
    }

    // The tabs are made by the tab loader, which Qt 6.4 refuses for components bound to this file
    // (ComponentBehavior: Bound), hence the unqualified ids.
    Component {
        id: exploreTab
        ExploreTab { wide: screen.wide } // qmllint disable unqualified
    }

    Component {
        id: recommendationsTab
        RecommendationsTab { wide: screen.wide } // qmllint disable unqualified
    }

    Component {
        id: tripsTab
        PlaceholderTab { title: screen.strings.navTrips } // qmllint disable unqualified
    }

    Component {
        id: chatTab
        PlaceholderTab { title: App.settings.s.chat }
    }

    Component {
        id: profileTab
        ProfileTab { }
    }
}
