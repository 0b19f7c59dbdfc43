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

    // Laid out by hand from the width, so that every resize places the map and the details again: wide,
    // side by side (3 to 2); narrow, the map 280 px high above the details.
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: screen.wide ? AppTheme.pageMargin : AppTheme.compactMargin
        visible: !directions.loading

        readonly property real mapWidth: screen.wide ? (width - 16) * 3 / 5 : width
        readonly property real panesTop: modes.height + 12

        SegmentedButtons {
            id: modes
            objectName: "directionsModes"
            x: (body.width - width) / 2
            width: Math.min(body.width, 560)
            segments: directions.modes
            currentValue: directions.mode
            tickWhenSelected: false
            onChosen: value => directions.chooseMode(value)
        }

        Item {
            objectName: "directionsMapPane"
            y: body.panesTop
            width: body.mapWidth
            height: screen.wide ? body.height - body.panesTop : 280

            Map3DView {
                anchors.fill: parent
                stops: [{ latitude: screen.destination.lat, longitude: screen.destination.lng,
                          label: "📍", color: AppTheme.primary }]
                route: directions.routeLine
                userPosition: directions.position
                initialTilt: true
                // Without a position, a tap on the map says where the route starts.
                onMapTapped: (latitude, longitude) => {
                    if (directions.errorText !== "")
                        directions.startFrom(latitude, longitude, "")
                }
            }

            BusyIndicator {
                objectName: "directionsRerouting"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: AppTheme.spacingM
                width: 32
                height: 32
                visible: directions.rerouting
                running: visible
            }
        }

        Flickable {
            objectName: "directionsDetails"
            x: screen.wide ? body.mapWidth + 16 : 0
            y: screen.wide ? body.panesTop : body.panesTop + 280 + 12
            width: screen.wide ? body.width - body.mapWidth - 16 : body.width
            height: body.height - y
            contentHeight: details.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: details
                width: parent.width
                spacing: AppTheme.spacingXl

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: directions.errorText !== ""
                    spacing: AppTheme.spacingXl

                    ErrorView {
                        objectName: "directionsNoPosition"
                        Layout.fillWidth: true
                        visible: directions.errorText !== ""
                        message: directions.errorText
                        onRetryClicked: directions.load()
                    }

                    OutlinedButton {
                        objectName: "chooseStartButton"
                        Layout.alignment: Qt.AlignHCenter
                        iconName: "trip_origin"
                        text: App.settings.s.chooseStartPoint
                        onClicked: startPoints.open()
                    }

                    Label {
                        objectName: "chooseStartOnMap"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: App.settings.s.chooseStartOnMap
                        color: AppTheme.onSurfaceVariant
                        font.pixelSize: AppTheme.smallBodyFontSize
                    }
                }

                Label {
                    objectName: "directionsStartText"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: directions.startText
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.bodyFontSize
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                }

                Rectangle {
                    objectName: "directionsStraightLine"
                    Layout.fillWidth: true
                    visible: directions.straightLineText !== ""
                    implicitHeight: straightLine.implicitHeight + 24
                    radius: AppTheme.boxRadius
                    color: Qt.rgba(AppTheme.error.r, AppTheme.error.g, AppTheme.error.b, 0.12)
                    border.width: 1
                    border.color: AppTheme.error

                    ColumnLayout {
                        id: straightLine
                        anchors.fill: parent
                        anchors.margins: AppTheme.spacingXl
                        spacing: AppTheme.spacingXs

                        Label {
                            objectName: "directionsStraightLineText"
                            Layout.fillWidth: true
                            text: directions.straightLineText
                            color: AppTheme.error
                            wrapMode: Text.Wrap
                        }

                        TextLinkButton {
                            objectName: "directionsRetryRoute"
                            Layout.alignment: Qt.AlignRight
                            text: App.settings.s.retry
                            onClicked: directions.retryRoute()
                        }
                    }
                }

                Rectangle {
                    objectName: "directionsSummary"
                    Layout.fillWidth: true
                    visible: directions.hasRoute
                    implicitHeight: summaryRow.implicitHeight + 24
                    radius: AppTheme.boxRadius
                    color: AppTheme.surfaceContainer

                    RowLayout {
                        id: summaryRow
                        anchors.fill: parent
                        anchors.margins: AppTheme.spacingXl
                        spacing: AppTheme.spacingXl

                        MaterialIcon {
                            name: directions.modeIcon
                            color: AppTheme.primary
                        }

                        Label {
                            objectName: "directionsSummaryText"
                            Layout.fillWidth: true
                            text: directions.summary
                            color: AppTheme.onSurface
                            font.pixelSize: AppTheme.subheadingFontSize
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
                        spacing: AppTheme.spacingM

                        Rectangle {
                            Layout.fillWidth: true
                            visible: stepRow.index > 0
                            implicitHeight: 1
                            color: AppTheme.outlineVariant
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: AppTheme.spacingXl

                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                implicitWidth: 28
                                implicitHeight: 28
                                radius: width / 2
                                color: AppTheme.primaryContainer

                                Label {
                                    anchors.centerIn: parent
                                    text: stepRow.modelData.number
                                    color: AppTheme.onPrimaryContainer
                                    font.pixelSize: AppTheme.smallBodyFontSize
                                    font.weight: Font.DemiBold
                                }
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: AppTheme.spacing2xs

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
                                    font.pixelSize: AppTheme.captionFontSize
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    StartPointSheet {
        id: startPoints
        onChosen: (latitude, longitude, name) => directions.startFrom(latitude, longitude, name)
    }
}
