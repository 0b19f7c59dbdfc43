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
        radius: AppTheme.tileRadius
        color: AppTheme.card
        border.width: 1
        border.color: AppTheme.cardBorder
    }

    // Out of the deferred content item so that the content's rounded mask can name it.
    Rectangle {
        id: mask
        width: tile.availableWidth
        height: tile.availableHeight
        radius: AppTheme.tileRadius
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
                anchors.margins: AppTheme.spacingL
                height: 24
                leftPadding: AppTheme.spacingM
                rightPadding: AppTheme.spacingM
                verticalAlignment: Text.AlignVCenter
                text: tile.strings.formatPrice(tile.destination.avgPriceFcfa)
                color: "white"
                font.pixelSize: AppTheme.captionFontSize
                font.weight: Font.Bold
                background: Rectangle {
                    radius: height / 2
                    color: AppTheme.secondary
                }
            }

            Row {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: AppTheme.spacingL
                spacing: AppTheme.spacingM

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
            Layout.margins: AppTheme.spacingXl
            spacing: AppTheme.spacingXs

            Label {
                objectName: "destinationName"
                Layout.fillWidth: true
                text: tile.destination.name
                elide: Text.ElideRight
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.largeBodyFontSize
                font.weight: Font.Bold
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.spacingXs
                MaterialIcon { name: "place"; size: AppTheme.tinyIconSize; color: AppTheme.onSurfaceVariant }
                Label {
                    Layout.fillWidth: true
                    text: tile.destination.quartier
                    elide: Text.ElideRight
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.captionFontSize
                }
            }

            Column {
                objectName: "destinationReasons"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: tile.reasonsShown
                spacing: AppTheme.spacing2xs
                clip: true

                Repeater {
                    model: tile.reasonsShown ? tile.destination.reasons : []

                    Label {
                        required property string modelData

                        objectName: "destinationReason"
                        width: parent.width
                        leftPadding: AppTheme.tinyIconSize + AppTheme.spacingS
                        text: modelData
                        elide: Text.ElideRight
                        color: AppTheme.onSurface
                        font.pixelSize: AppTheme.captionFontSize

                        MaterialIcon { y: 1; name: "auto_awesome"; size: AppTheme.tinyIconSize; color: AppTheme.amber }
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
                font.pixelSize: AppTheme.captionFontSize
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.spacingXs

                CompactChip {
                    Layout.maximumWidth: tile.width * 0.55
                    iconName: Categories.icon(tile.destination.category)
                    text: Categories.label(tile.destination.category, App.settings.languageCode)
                }
                MaterialIcon {
                    Layout.leftMargin: AppTheme.spacingS
                    visible: tile.destination.bestTime !== ""
                    name: "schedule"
                    size: AppTheme.tinyIconSize
                    color: AppTheme.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: tile.destination.bestTime
                    elide: Text.ElideRight
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.smallLabelFontSize
                }
            }
        }
    }
}
