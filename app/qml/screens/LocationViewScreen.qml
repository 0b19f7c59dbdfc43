pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// A route from the device to a point someone shared: the map fills the page, a card at the bottom
// holds the modes and the route's length and time, or why there is none.
Page {
    id: screen

    required property double latitude
    required property double longitude
    required property string label
    readonly property var appWindow: ApplicationWindow.window

    objectName: "locationViewScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: screen.label
        onBackClicked: screen.appWindow.goBack()
    }

    LocationViewScreenState {
        id: sharedPoint
        languageCode: App.settings.languageCode
        latitude: screen.latitude
        longitude: screen.longitude
        Component.onCompleted: load()
    }

    Map3DView {
        anchors.fill: parent
        stops: [{ latitude: screen.latitude, longitude: screen.longitude, label: screen.label, color: AppTheme.red }]
        route: sharedPoint.routeLine
        userPosition: sharedPoint.position
        initialTilt: true
        bottomInset: routeCard.height + routeCard.anchors.bottomMargin
    }

    BusyIndicator {
        objectName: "locationViewLoading"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: AppTheme.spacing3xl
        visible: sharedPoint.loading
        running: visible
    }

    Rectangle {
        id: routeCard
        objectName: "locationViewCard"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: AppTheme.spacing3xl
        width: Math.min(parent.width - 32, 560)
        implicitHeight: card.implicitHeight + 32
        radius: AppTheme.frameRadius
        color: AppTheme.card
        border.width: 1
        border.color: AppTheme.cardBorder

        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: AppTheme.spacing3xl
            spacing: AppTheme.spacingXl

            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.spacingM

                Repeater {
                    model: sharedPoint.modes

                    FilterChip {
                        required property var modelData

                        objectName: "locationViewMode_" + modelData.value
                        text: modelData.label
                        iconName: modelData.icon
                        selected: modelData.value === sharedPoint.mode
                        tickWhenSelected: false
                        onClicked: sharedPoint.chooseMode(modelData.value)
                    }
                }
            }

            Label {
                objectName: "locationViewSummary"
                Layout.fillWidth: true
                visible: text !== ""
                text: sharedPoint.errorText !== "" ? sharedPoint.errorText : sharedPoint.summary
                color: sharedPoint.errorText !== "" ? AppTheme.error : AppTheme.onSurface
                font.pixelSize: AppTheme.subheadingFontSize
                font.bold: sharedPoint.errorText === ""
                wrapMode: Text.Wrap
            }
        }
    }
}
