pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Kolavia

// A place in a list: its picture with category, share and heart over it, then name and price, district
// and best time, a short description, the tags and, for recommendations, why it is recommended.
ItemDelegate {
    id: card

    required property var destination
    property bool showReasons: false
    readonly property var strings: App.settings.s

    objectName: "destinationCard"
    padding: 0
    // Material's ItemDelegate sets a vertical padding of its own, which would frame the picture.
    verticalPadding: 0

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.card
        border.width: 1
        border.color: AppTheme.cardBorder
    }

    // Out of the deferred content item so that the content's rounded mask can name it.
    Rectangle {
        id: mask
        width: card.availableWidth
        height: card.availableHeight
        radius: AppTheme.cardRadius
        visible: false
    }

    contentItem: ColumnLayout {
        spacing: AppTheme.spacingM
        layer.enabled: true
        layer.effect: OpacityMask { maskSource: mask }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: width / 2

            // Under the picture rather than its placeholder: a loader cannot create a component bound to this file.
            CategoryPlaceholder {
                anchors.fill: parent
                category: card.destination.category
            }

            NetworkImageSafe {
                anchors.fill: parent
                url: card.destination.imageUrl
            }

            CompactChip {
                x: 10
                y: 10
                iconName: Categories.icon(card.destination.category)
                text: Categories.label(card.destination.category, App.settings.languageCode)
            }

            Row {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: AppTheme.spacingL
                spacing: AppTheme.spacingM

                ShareButton {
                    iconColor: "#263238"
                    shareText: card.strings.shareDestinationText(card.destination.name, card.destination.quartier,
                                                                 App.destinationLink(card.destination.id))
                }

                FavoriteButton {
                    destinationId: card.destination.id
                    idleColor: "#263238"
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.spacing2xl
            Layout.rightMargin: AppTheme.spacing2xl
            spacing: AppTheme.spacingM

            Label {
                objectName: "destinationName"
                Layout.fillWidth: true
                text: card.destination.name
                elide: Text.ElideRight
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.smallTitleFontSize
                font.weight: Font.Bold
            }

            Label {
                objectName: "destinationPrice"
                text: card.strings.formatPrice(card.destination.avgPriceFcfa)
                color: AppTheme.primary
                font.pixelSize: AppTheme.bodyFontSize
                font.weight: Font.Bold
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.spacing2xl
            Layout.rightMargin: AppTheme.spacing2xl
            spacing: AppTheme.spacingXs

            MaterialIcon { name: "place"; size: AppTheme.smallIconSize; color: AppTheme.onSurfaceVariant }
            Label {
                Layout.fillWidth: true
                text: card.destination.quartier
                elide: Text.ElideRight
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.smallBodyFontSize
            }
            MaterialIcon {
                visible: card.destination.bestTime !== ""
                name: "schedule"
                size: AppTheme.smallIconSize
                color: AppTheme.onSurfaceVariant
            }
            Label {
                Layout.maximumWidth: card.width * 0.45
                text: card.destination.bestTime
                elide: Text.ElideRight
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.smallBodyFontSize
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.spacing2xl
            Layout.rightMargin: AppTheme.spacing2xl
            visible: text !== ""
            text: card.destination.description
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppTheme.onSurface
            font.pixelSize: AppTheme.smallBodyFontSize
        }

        Flow {
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.spacing2xl
            Layout.rightMargin: AppTheme.spacing2xl
            visible: card.destination.tags.length > 0
            spacing: AppTheme.spacingS

            Repeater {
                model: card.destination.tags
                CompactChip {
                    required property string modelData
                    objectName: "destinationTag"
                    text: Tags.label(modelData, App.settings.languageCode)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.spacing2xl
            Layout.rightMargin: AppTheme.spacing2xl
            visible: card.showReasons && card.destination.reasons.length > 0
            spacing: AppTheme.spacingS

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: AppTheme.outlineVariant
            }

            Repeater {
                model: card.showReasons ? card.destination.reasons : []

                Label {
                    required property string modelData

                    objectName: "destinationReason"
                    Layout.fillWidth: true
                    leftPadding: AppTheme.smallIconSize + AppTheme.spacingS
                    text: modelData
                    wrapMode: Text.Wrap
                    color: AppTheme.onSurface
                    font.pixelSize: AppTheme.smallBodyFontSize

                    MaterialIcon { y: 1; name: "auto_awesome"; size: AppTheme.smallIconSize; color: AppTheme.amber }
                }
            }
        }

        Item { implicitHeight: 6 }
    }
}
