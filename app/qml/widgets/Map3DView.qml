import QtQuick
import Kolavia

// The one map control: markers, a route line and the user's position on a vector map, with the
// satellite and tilt switches, and a quiet line when the base map cannot be loaded. Map3DScene decides
// everything; the page (web/map) only draws.
Item {
    id: view

    // [{latitude, longitude, label, color}], [{latitude, longitude}], {latitude, longitude} or null.
    property var stops: []
    property var route: []
    property var userPosition: null
    property bool initialTilt: true
    // The height at the bottom that the screen covers with its own controls: the switches stand above
    // it and a fitted camera keeps clear of it.
    property int bottomInset: 0
    // Crowded markers group into counts that open on tap (the city map); trip maps keep every stop.
    property bool clustered: false
    // The satellite switch's distance from the bottom; the tilt switch's from the bottom and both
    // switches' from the right edge.
    readonly property int satelliteSwitchBottom: 66
    readonly property int switchMargin: 12

    signal stopTapped(int index)
    signal mapTapped(double latitude, double longitude)

    objectName: "map3DView"

    Map3DScene {
        id: scene

        stops: view.stops
        route: view.route
        userPosition: view.userPosition
        initialTilt: view.initialTilt
        bottomInset: view.bottomInset
        clustered: view.clustered
        dark: AppTheme.dark
        onStopTapped: index => view.stopTapped(index)
        onMapTapped: (latitude, longitude) => view.mapTapped(latitude, longitude)
    }

    MapPage {
        anchors.fill: parent
        scene: scene
    }

    Rectangle {
        objectName: "mapOfflineLine"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: AppTheme.compactMargin
        width: Math.min(offlineText.implicitWidth + 2 * AppTheme.compactMargin, parent.width - 2 * AppTheme.compactMargin)
        height: offlineText.implicitHeight + AppTheme.compactMargin
        radius: height / 2
        visible: scene.baseMapUnavailable
        color: Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, 0.88)
        border.color: AppTheme.outlineVariant
        border.width: 1

        Text {
            id: offlineText
            objectName: "mapOfflineText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * AppTheme.compactMargin)
            text: App.settings.s.mapBaseUnavailable
            elide: Text.ElideRight
            color: AppTheme.onSurfaceVariant
            font.pixelSize: AppTheme.captionFontSize
        }
    }

    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: view.switchMargin
        anchors.bottomMargin: view.switchMargin + view.bottomInset
        spacing: view.satelliteSwitchBottom - view.switchMargin - tiltSwitch.height

        MapSwitchButton {
            objectName: "mapSatelliteSwitch"
            iconName: scene.satellite ? "map" : "satellite"
            hint: scene.satellite ? App.settings.s.mapPlan : App.settings.s.mapSatellite
            onClicked: scene.toggleSatellite()
        }

        MapSwitchButton {
            id: tiltSwitch
            objectName: "mapTiltSwitch"
            // Not the satellite switch's map icon, which shows at the same time in satellite mode.
            iconName: scene.tilted ? "grid_on" : "3d_rotation"
            hint: scene.tilted ? App.settings.s.map2D : App.settings.s.map3D
            onClicked: scene.toggleTilt()
        }
    }
}
