pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Kolavia

// A place in a grid: the picture with price, share and heart over it (three fifths), then name,
// district, description, category and best time.
ItemDelegate {
    id: tile

    property var destination
    // Recommendations: why the place is recommended stands in for the description.
    property bool showReasons: false
    readonly property bool reasonsShown: showReasons && destination.reasons.length > 0
    readonly property var strings: App.settings.s

    objectName: "desktopDestCard"
    padding: 0
    // Material's ItemDelegate sets a vertical padding of its own, which would frame the picture.
    verticalPadding: 0

    background: Rectangle {
        radius: 18
        color: AppTheme.card
        border.width: 1
        border.color: AppTheme.cardBorder
    }

    // Out of the deferred content item so that the content's rounded mask can name it.
    Rectangle {
        id: mask
        width: tile.availableWidth
        height: tile.availableHeight
        radius: 18
        visible: false
    }

    contentItem: ColumnLayout {
        spacing: 0
        layer.enabled: true
        layer.effect: OpacityMask { maskSource: mask }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: tile.availableHeight * 3 / 5
            Layout.minimumHeight: Layout.preferredHeight

            DestImage {
                anchors.fill: parent
                destination: tile.destination
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 60
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
                }
            }

            Label {
                objectName: "destinationPrice"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 10
                height: 24
                leftPadding: 8
                rightPadding: 8
                verticalAlignment: Text.AlignVCenter
                text: tile.strings.formatPrice(tile.destination.avgPriceFcfa)
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Bold
                background: Rectangle {
                    radius: 12
                    color: AppTheme.secondary
                }
            }

            Row {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 10
                spacing: 8

                ShareButton {
                    iconColor: "white"
                    fill: Qt.rgba(0, 0, 0, 0.35)
                    shareText: tile.strings.shareDestinationText(tile.destination.name, tile.destination.quartier,
                                                                 App.destinationLink(tile.destination.id))
                }

                FavoriteButton {
                    destinationId: tile.destination.id
                    idleColor: "white"
                    fill: Qt.rgba(0, 0, 0, 0.35)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 12
            spacing: 4

            Label {
                objectName: "destinationName"
                Layout.fillWidth: true
                text: tile.destination.name
                elide: Text.ElideRight
                color: AppTheme.onSurface
                font.pixelSize: 15
                font.weight: Font.Bold
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                MaterialIcon { name: "place"; size: 14; color: AppTheme.onSurfaceVariant }
                Label {
                    Layout.fillWidth: true
                    text: tile.destination.quartier
                    elide: Text.ElideRight
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }

            Column {
                objectName: "destinationReasons"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: tile.reasonsShown
                spacing: 2
                clip: true

                Repeater {
                    model: tile.reasonsShown ? tile.destination.reasons : []

                    Label {
                        required property string modelData

                        objectName: "destinationReason"
                        width: parent.width
                        leftPadding: 20
                        text: modelData
                        elide: Text.ElideRight
                        color: AppTheme.onSurface
                        font.pixelSize: 12

                        MaterialIcon { y: 1; name: "auto_awesome"; size: 14; color: AppTheme.amber }
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !tile.reasonsShown
                text: tile.destination.description
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                verticalAlignment: Text.AlignTop
                color: AppTheme.onSurface
                font.pixelSize: 12
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                CompactChip {
                    Layout.maximumWidth: tile.width * 0.55
                    iconName: Categories.icon(tile.destination.category)
                    text: Categories.label(tile.destination.category, App.settings.languageCode)
                }
                MaterialIcon {
                    Layout.leftMargin: 6
                    visible: tile.destination.bestTime !== ""
                    name: "schedule"
                    size: 14
                    color: AppTheme.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: tile.destination.bestTime
                    elide: Text.ElideRight
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 11
                }
            }
        }
    }
}
