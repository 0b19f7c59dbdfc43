pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// A route from the device to one place: the mode, the map, then the route's summary with the arrow and
// its steps, or the straight-line distance when no route can be had.
Page {
    id: screen

    required property var destination
    readonly property var appWindow: ApplicationWindow.window
    readonly property bool wide: width >= 760

    objectName: "directionsScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: directions.title
        onBackClicked: screen.appWindow.goBack()
    }

    DirectionsScreenState {
        id: directions
        languageCode: App.settings.languageCode
        destinationName: screen.destination.name
        destinationLatitude: screen.destination.lat
        destinationLongitude: screen.destination.lng
        Component.onCompleted: load()
    }

    BusyIndicator {
        objectName: "directionsLoading"
        anchors.centerIn: parent
        visible: directions.loading
        running: visible
    }

    ErrorView {
        objectName: "directionsNoPosition"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.pageMargin, 440)
        visible: !directions.loading && directions.errorText !== ""
        message: directions.errorText
        onRetryClicked: directions.load()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.wide ? AppTheme.pageMargin : 12
        visible: !directions.loading && directions.errorText === ""
        spacing: 12

        SegmentedButtons {
            objectName: "directionsModes"
            Layout.fillWidth: true
            Layout.maximumWidth: 560
            Layout.alignment: Qt.AlignHCenter
            segments: directions.modes
            currentValue: directions.mode
            onChosen: value => directions.chooseMode(value)
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: screen.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 12

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: screen.wide
                Layout.preferredHeight: screen.wide ? -1 : 280
                Layout.preferredWidth: screen.wide ? 3 : -1

                Map3DView {
                    anchors.fill: parent
                    stops: [{ latitude: screen.destination.lat, longitude: screen.destination.lng,
                              label: "📍", color: AppTheme.primary }]
                    route: directions.routeLine
                    userPosition: directions.position
                    initialTilt: true
                }

                BusyIndicator {
                    objectName: "directionsRerouting"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 8
                    width: 32
                    height: 32
                    visible: directions.rerouting
                    running: visible
                }
            }

            Flickable {
                objectName: "directionsDetails"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: screen.wide ? 2 : -1
                contentHeight: details.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ColumnLayout {
                    id: details
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        objectName: "directionsStraightLine"
                        Layout.fillWidth: true
                        visible: directions.straightLineText !== ""
                        implicitHeight: straightLine.implicitHeight + 24
                        radius: 12
                        color: Qt.rgba(AppTheme.error.r, AppTheme.error.g, AppTheme.error.b, 0.12)
                        border.width: 1
                        border.color: AppTheme.error

                        Label {
                            id: straightLine
                            objectName: "directionsStraightLineText"
                            anchors.fill: parent
                            anchors.margins: 12
                            text: directions.straightLineText
                            color: AppTheme.error
                            wrapMode: Text.Wrap
                        }
                    }

                    Rectangle {
                        objectName: "directionsSummary"
                        Layout.fillWidth: true
                        visible: directions.hasRoute
                        implicitHeight: summaryRow.implicitHeight + 24
                        radius: 12
                        color: AppTheme.surfaceContainer

                        RowLayout {
                            id: summaryRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 12

                            MaterialIcon {
                                name: directions.modeIcon
                                color: AppTheme.primary
                            }

                            Label {
                                objectName: "directionsSummaryText"
                                Layout.fillWidth: true
                                text: directions.summary
                                color: AppTheme.onSurface
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }

                            DirectionArrow {
                                start: directions.position
                                targetLatitude: screen.destination.lat
                                targetLongitude: screen.destination.lng
                            }
                        }
                    }

                    Repeater {
                        model: directions.steps

                        ColumnLayout {
                            id: stepRow

                            required property var modelData
                            required property int index

                            objectName: "directionsStep"
                            Layout.fillWidth: true
                            spacing: 8

                            Rectangle {
                                Layout.fillWidth: true
                                visible: stepRow.index > 0
                                implicitHeight: 1
                                color: AppTheme.outlineVariant
                            }

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12

                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: 28
                                    implicitHeight: 28
                                    radius: 14
                                    color: AppTheme.primaryContainer

                                    Label {
                                        anchors.centerIn: parent
                                        text: stepRow.modelData.number
                                        color: AppTheme.onPrimaryContainer
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                    }
                                }

                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2

                                    Label {
                                        objectName: "directionsStepInstruction"
                                        Layout.fillWidth: true
                                        text: stepRow.modelData.instruction
                                        color: AppTheme.onSurface
                                        wrapMode: Text.Wrap
                                    }

                                    Label {
                                        text: stepRow.modelData.distanceLabel
                                        color: AppTheme.onSurfaceVariant
                                        font.pixelSize: 12
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
