pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kolavia

// The places near a place, in a row of tiles; tapping one opens its page. Nothing when there is none.
Column {
    id: section

    required property string destinationId

    objectName: "nearbySection"
    spacing: AppTheme.spacingL
    visible: nearby.loading || nearby.tiles.length > 0

    NearbyPlacesState {
        id: nearby
        destinationId: section.destinationId
        destinations: App.destinations
        Component.onCompleted: load()
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: nearby.loading
        running: visible
        width: 28
        height: 28
        padding: 0
    }

    SectionHeading {
        visible: !nearby.loading
        text: App.settings.s.placeNearby
    }

    ChipRow {
        objectName: "nearbyRow"
        visible: !nearby.loading
        width: parent.width
        height: 150
        spacing: AppTheme.spacingL
        model: nearby.tiles

        delegate: Item {
            id: tile

            required property var modelData

            objectName: "nearbyTile"
            width: 140
            height: 150

            Column {
                anchors.fill: parent
                spacing: AppTheme.spacingXs

                Item {
                    width: 140
                    height: 90

                    Rectangle {
                        id: tileMask
                        anchors.fill: parent
                        radius: AppTheme.thumbnailRadius
                        visible: false
                    }

                    Item {
                        anchors.fill: parent
                        layer.enabled: true
                        layer.effect: OpacityMask { maskSource: tileMask } // qmllint disable unqualified

                        Rectangle {
                            anchors.fill: parent
                            color: AppTheme.primaryContainer
                        }

                        NetworkImageSafe {
                            anchors.fill: parent
                            url: tile.modelData.imageUrl
                        }
                    }
                }

                Label {
                    objectName: "nearbyTileName"
                    width: parent.width
                    text: tile.modelData.name
                    color: AppTheme.onSurface
                    font.pixelSize: AppTheme.smallBodyFontSize
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Label {
                    width: parent.width
                    text: tile.modelData.subtitle
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.smallLabelFontSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            TapHandler {
                onTapped: App.navigator.openPlace(tile.modelData.placeId)
            }
        }
    }
}
