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
    readonly property var strings: App.settings.s

    objectName: "desktopDestCard"
    padding: 0

    background: Rectangle {
        radius: 18
        color: AppTheme.card
        border.width: 1
        border.color: AppTheme.cardBorder
    }

    contentItem: Item {
        layer.enabled: true
        layer.effect: OpacityMask { maskSource: mask }

        Rectangle {
            id: mask
            anchors.fill: parent
            radius: 18
            visible: false
        }

        Item {
            id: upper
            width: parent.width
            height: parent.height * 3 / 5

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

            Rectangle {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 10
                implicitWidth: price.implicitWidth + 16
                implicitHeight: 24
                radius: 12
                color: AppTheme.secondary

                Label {
                    id: price
                    objectName: "destinationPrice"
                    anchors.centerIn: parent
                    text: tile.strings.formatPrice(tile.destination.avgPriceFcfa)
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }

            Row {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 10
                spacing: 8

                RoundIconButton {
                    objectName: "shareButton"
                    iconName: "share"
                    iconColor: "white"
                    fill: Qt.rgba(0, 0, 0, 0.35)
                    onClicked: Share.shareText(tile.strings.shareDestinationText(
                        tile.destination.name, tile.destination.quartier,
                        App.destinationLink(tile.destination.id)))
                }

                FavoriteButton {
                    destinationId: tile.destination.id
                    idleColor: "white"
                    fill: Qt.rgba(0, 0, 0, 0.35)
                }
            }
        }

        ColumnLayout {
            anchors.top: upper.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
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

            Label {
                Layout.fillWidth: true
                Layout.fillHeight: true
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
                    text: Categories.label(tile.destination.category)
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
